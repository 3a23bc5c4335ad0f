#include "app/MainGeometry.h"

#include <cmath>

namespace vorlenz {

FensterGeometrie HauptfensterGeometrie(int bildschirmBreite, int bildschirmHoehe)
{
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
