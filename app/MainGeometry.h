#pragma once
// Placement rules of the main window and its permanent children, as pure functions of sizes.

namespace vorlenz {

struct FensterGeometrie {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const FensterGeometrie&, const FensterGeometrie&) = default;
};

// The main window from the screen size: left and top both from the screen's width.
FensterGeometrie HauptfensterGeometrie(int bildschirmBreite, int bildschirmHoehe);

// The model editor inside the frame: at (10, 10), 0.9 x and 0.8 x the main window's size, each
// rounded to the nearest integer, halves to the even neighbour.
FensterGeometrie ModelleditorGeometrie(int hauptBreite, int hauptHoehe);

// "Nebeneinander": n windows in a grid of about as many columns as rows over the client area;
// each cell at least one pixel.
struct FensterKachel {
    int Spalten = 1;
    int Zeilen = 1;
    int Breite = 1;
    int Hoehe = 1;
    friend bool operator==(const FensterKachel&, const FensterKachel&) = default;
};
FensterKachel Kachelung(int anzahl, int breite, int hoehe);

// Left edge of the progress gauge: 30 pixels left of the main window's right outer edge.
int GaugeLinks(int hauptBreite, int gaugeBreite);

} // namespace vorlenz
