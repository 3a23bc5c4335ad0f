/*
 * Placement arithmetic for the main window, the model editor, the progress gauge and tiled child
 * windows. Every function works on plain integers, so its results can be checked without any
 * window.
 */
#include "app/MainGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorlenz {

FensterGeometrie HauptfensterGeometrie(int bildschirmBreite, int bildschirmHoehe)
{
    // Integer division throughout: a 1920 x 1080 screen gives left 96, top 48, width 1728 and
    // height 972.
    return FensterGeometrie{bildschirmBreite / 20, bildschirmBreite / 40, bildschirmBreite * 9 / 10,
                            bildschirmHoehe * 9 / 10};
}

FensterGeometrie ModelleditorGeometrie(int hauptBreite, int hauptHoehe)
{
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return FensterGeometrie{10, 10, static_cast<int>(std::nearbyint(0.9 * hauptBreite)),
                            static_cast<int>(std::nearbyint(0.8 * hauptHoehe))};
}

int GaugeLinks(int hauptBreite, int gaugeBreite)
{
    return hauptBreite - gaugeBreite - 30;
}

} // namespace vorlenz

namespace vorlenz {

FensterKachel Kachelung(int anzahl, int breite, int hoehe)
{
    FensterKachel k;
    const int n = std::max(anzahl, 1);
    // Adds columns until they form the smallest square of at least n cells: 5 windows give 3
    // columns, then (5 + 2) / 3 = 2 rows.
    while (k.Spalten * k.Spalten < n)
        ++k.Spalten;
    k.Zeilen = (n + k.Spalten - 1) / k.Spalten;
    k.Breite = std::max(1, breite / k.Spalten);
    k.Hoehe = std::max(1, hoehe / k.Zeilen);
    return k;
}

} // namespace vorlenz
