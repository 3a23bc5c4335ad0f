/*
 * Checks the pure window arithmetic: the main window and model editor rectangles from a screen
 * size, the tile grid for n windows, and where the gauge stands.
 */
#include "app/MainGeometry.h"

#include <gtest/gtest.h>

namespace vorlenz {
namespace {

TEST(HauptfensterGeometrie, TakesLeftAndTopFromTheScreenWidth)
{
    struct Row {
        int W, H;
        FensterGeometrie Expected;
    };
    // The rows fit left = W/20, top = W/40, and width and height at nine tenths of the screen,
    // each cut toward zero: 1024x768 gives 51, 25, 921, 691.
    const Row rows[] = {
        {1024, 768, {51, 25, 921, 691}},
        {1280, 1024, {64, 32, 1152, 921}},
        {1920, 1080, {96, 48, 1728, 972}},
        {19, 9, {0, 0, 17, 8}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(HauptfensterGeometrie(r.W, r.H), r.Expected) << r.W << "x" << r.H;
}

TEST(ModelleditorGeometrie, RoundsHalvesToEven)
{
    EXPECT_EQ(ModelleditorGeometrie(921, 691), (FensterGeometrie{10, 10, 829, 553}));
    // 0.9 * 5 = 4.5 -> 4 and 0.8 * 15 = 12 exactly; 0.9 * 15 = 13.5 -> 14.
    EXPECT_EQ(ModelleditorGeometrie(5, 15).Width, 4);
    EXPECT_EQ(ModelleditorGeometrie(15, 15).Width, 14);
}

TEST(Kachelung, AboutAsManyColumnsAsRows)
{
    // n = 0 gets the same grid as n = 1, and a 1x1 area split 2 by 2 keeps tiles one pixel wide
    // rather than zero; 5 windows on 800 give 3 columns of 800/3 = 266.
    const struct {
        int n, w, h;
        FensterKachel erwartet;
    } rows[] = {
        {1, 800, 600, {1, 1, 800, 600}},
        {2, 800, 600, {2, 1, 400, 600}},
        {5, 800, 600, {3, 2, 266, 300}},
        {30, 900, 600, {6, 5, 150, 120}},
        {0, 800, 600, {1, 1, 800, 600}},
        {4, 1, 1, {2, 2, 1, 1}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Kachelung(r.n, r.w, r.h), r.erwartet) << r.n;
}

TEST(GaugeLinks, StandsThirtyPixelsLeftOfTheRightEdge)
{
    // Width 0 is included, so the result may be negative: -175.
    for (int breite : {0, 200, 921, 1728})
        EXPECT_EQ(GaugeLinks(breite, 145) + 145 + 30, breite);
}

} // namespace
} // namespace vorlenz
