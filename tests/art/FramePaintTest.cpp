// Tests of the drawing toolkit the frame and the other pictures are painted with: the integer
// shapes that decide collision masks, anti-aliased coverage, colour mixing and keys.
#include "art/Paint.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using namespace Paint;
using TPixels = std::set<std::pair<int, int>>;

TPixels EllipsePixels(int left, int top, int w, int h) {
    TPixels s;
    ForEllipseInt(left, top, w, h, [&](int x, int y) { s.insert({x, y}); });
    return s;
}

TPixels PolygonPixels(const std::vector<TPoint>& points) {
    TPixels s;
    ForPolygonInt(points, [&](int x, int y) { s.insert({x, y}); });
    return s;
}

TEST(PaintIntegerShapes, EllipsesAreSymmetricAndStayInTheirBox) {
    const std::pair<int, int> sizes[] = {{1, 1},  {2, 2},   {3, 3},   {8, 8}, {9, 5},
                                         {10, 4}, {24, 24}, {80, 64}, {7, 30}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const int left = 3, top = -2;
        TPixels s = EllipsePixels(left, top, w, h);
        ASSERT_FALSE(s.empty());
        for (auto [x, y] : s) {
            EXPECT_TRUE(x >= left && x < left + w && y >= top && y < top + h);
            // Mirrored left-right and top-bottom about the box's centre.
            EXPECT_TRUE(s.count({2 * left + w - 1 - x, y}));
            EXPECT_TRUE(s.count({x, 2 * top + h - 1 - y}));
        }
        // Every row and column through the middle is filled edge to edge.
        EXPECT_TRUE(s.count({left, top + h / 2}));
        EXPECT_TRUE(s.count({left + w - 1, top + h / 2}));
        EXPECT_TRUE(s.count({left + w / 2, top}));
        EXPECT_TRUE(s.count({left + w / 2, top + h - 1}));
        // Corners of a box bigger than 3 are left out.
        if (w > 3 && h > 3) {
            EXPECT_FALSE(s.count({left, top}));
        }
    }
    EXPECT_EQ(EllipsePixels(0, 0, 1, 1).size(), 1u);
    EXPECT_EQ(EllipsePixels(0, 0, 2, 2).size(), 4u);
    EXPECT_TRUE(EllipsePixels(0, 0, 0, 5).empty());
}

TEST(PaintIntegerShapes, CircleIsSymmetricUnderTransposition) {
    TPixels s = EllipsePixels(0, 0, 17, 17);
    for (auto [x, y] : s)
        EXPECT_TRUE(s.count({y, x})) << x << "," << y;
    // Close to the area of the circle.
    EXPECT_NEAR(double(s.size()), 3.14159 * 8.5 * 8.5, 12.0);
}

TEST(PaintIntegerShapes, PolygonsCoverPixelsWhoseCentresLieInside) {
    // A rectangle covers exactly its pixels, whichever way round it is given.
    TPixels rect = PolygonPixels({{2, 3}, {7, 3}, {7, 5}, {2, 5}});
    EXPECT_EQ(rect.size(), 10u);
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 7; ++x)
            EXPECT_TRUE(rect.count({x, y}));
    EXPECT_EQ(PolygonPixels({{2, 5}, {7, 5}, {7, 3}, {2, 3}}), rect);
    // A right triangle: centres with x + y + 1 < 10.
    TPixels tri = PolygonPixels({{0, 0}, {10, 0}, {0, 10}});
    EXPECT_EQ(tri.size(), 45u);
    for (auto [x, y] : tri)
        EXPECT_LT(x + y, 9);
    EXPECT_EQ(PolygonPixels({{0, 10}, {10, 0}, {0, 0}}), tri);
    // A concave outline leaves its notch open.
    TPixels notch = PolygonPixels({{0, 0}, {6, 0}, {6, 6}, {3, 3}, {0, 6}});
    EXPECT_TRUE(notch.count({1, 1}));
    EXPECT_FALSE(notch.count({3, 5}));
    EXPECT_TRUE(PolygonPixels({{0, 0}, {5, 5}}).empty());
}

TEST(PaintIntegerShapes, FillsWriteOnlyInsideThePicture) {
    TPicture p(6, 6, RGB(9, 9, 9));
    FillCircleInt(p, -4, -4, 8, RGB(200, 0, 0));
    FillPolygonInt(p, {{4, 4}, {20, 4}, {20, 20}, {4, 20}}, RGB(0, 200, 0));
    EXPECT_EQ(p.At(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(p.At(5, 5), RGB(0, 200, 0));
    EXPECT_EQ(p.At(5, 0), RGB(9, 9, 9));
}

TEST(PaintShading, ShadeRoundIntKeepsTheShapeExactly) {
    const TRGB key = RGB(0, 0, 0);
    TPicture p(40, 30, key);
    FillEllipseInt(p, 2, 3, 36, 24, RGB(200, 40, 40));
    TPicture before = p;
    ShadeRoundInt(p, 2, 3, 36, 24, key, RGB(200, 40, 40));
    int changed = 0;
    for (size_t i = 0; i < p.Pixels.size(); ++i) {
        EXPECT_EQ(p.Pixels[i] == key, before.Pixels[i] == key) << i;
        changed += p.Pixels[i] != before.Pixels[i];
    }
    EXPECT_GT(changed, 0);
    // Lit from the top left: the upper-left of the body is brighter than the lower-right.
    EXPECT_GT(RedOf(p.At(12, 10)), RedOf(p.At(30, 22)));
}

TEST(PaintAntiAliased, CircleCoverageAddsUpToItsArea) {
    const double radii[] = {3, 7.5, 20};
    for (double r : radii) {
        TPicture p(64, 64, RGB(0, 0, 0));
        FillCircle(p, 32, 32, r, RGB(255, 255, 255));
        double area = 0;
        for (TRGB c : p.Pixels)
            area += RedOf(c) / 255.0;
        EXPECT_NEAR(area, 3.14159265 * r * r, 3.14159265 * r * r * 0.03 + 1) << r;
        // Edges are blended: some pixels lie between the two colours.
        EXPECT_GT(std::count_if(p.Pixels.begin(), p.Pixels.end(),
                                [](TRGB c) { return RedOf(c) > 0 && RedOf(c) < 255; }),
                  0)
            << r;
    }
}

TEST(PaintAntiAliased, RoundRectFillsItsMiddleAndSparesItsCorners) {
    TPicture p(40, 20, RGB(0, 0, 0));
    FillRoundRect(p, 0, 0, 40, 20, 6, RGB(0, 0, 200));
    EXPECT_EQ(p.At(20, 10), RGB(0, 0, 200));
    EXPECT_EQ(p.At(0, 10), RGB(0, 0, 200));
    EXPECT_EQ(p.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(p.At(39, 19), RGB(0, 0, 0));
}

TEST(PaintColours, MixShadeAndKeys) {
    EXPECT_EQ(Mix(RGB(0, 100, 200), RGB(200, 100, 0), 0), RGB(0, 100, 200));
    EXPECT_EQ(Mix(RGB(0, 100, 200), RGB(200, 100, 0), 1), RGB(200, 100, 0));
    EXPECT_EQ(Mix(RGB(0, 100, 200), RGB(200, 100, 0), 0.5), RGB(100, 100, 100));
    EXPECT_EQ(Mix(RGB(0, 0, 0), RGB(255, 255, 255), 7), RGB(255, 255, 255));
    EXPECT_EQ(Shade(RGB(100, 100, 100), 1), RGB(255, 255, 255));
    EXPECT_EQ(Shade(RGB(100, 100, 100), -1), RGB(0, 0, 0));
    const TRGB keys[] = {RGB(0, 0, 0), RGB(0, 128, 128), RGB(0, 255, 0), RGB(255, 255, 255),
                         RGB(1, 2, 2)};
    for (TRGB key : keys) {
        EXPECT_NE(OffKey(key, key), key);
        EXPECT_EQ(OffKey(RGB(5, 6, 7), key), RGB(5, 6, 7));
    }
    TPicture p(3, 1);
    p.At(0, 0) = RGB(0, 0, 0);
    p.At(1, 0) = RGB(0, 128, 128);
    p.At(2, 0) = RGB(40, 40, 40);
    ApplyKey(p, RGB(0, 0, 0), RGB(0, 128, 128));
    EXPECT_EQ(p.At(0, 0), RGB(0, 128, 128));
    EXPECT_NE(p.At(1, 0), RGB(0, 128, 128));
    EXPECT_EQ(p.At(2, 0), RGB(40, 40, 40));
}

TEST(PaintColours, BlendAndNoiseAreBoundedAndRepeatable) {
    TPicture p(2, 1, RGB(0, 0, 0));
    Blend(p, 0, 0, RGB(200, 100, 50), 0.5);
    EXPECT_EQ(p.At(0, 0), RGB(100, 50, 25));
    BlendInt(p, 1, 0, RGB(255, 255, 255), 255);
    EXPECT_EQ(p.At(1, 0), RGB(255, 255, 255));
    Blend(p, 5, 5, RGB(1, 1, 1), 1); // outside: ignored
    for (int i = 0; i < 200; ++i) {
        double n = Noise(i, i * 7, 3);
        EXPECT_GE(n, 0.0);
        EXPECT_LT(n, 1.0);
        EXPECT_EQ(n, Noise(i, i * 7, 3));
    }
    EXPECT_NE(Noise(1, 2, 3), Noise(2, 1, 3));
}

} // namespace
