// The blit: every opaque pixel of the part drawn lands where it belongs, nothing else changes,
// whatever the runs' lengths (the short ones are copied inline, the long ones by memcpy) and
// wherever the part is clipped.
#include "engine/Surface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

const TRGB Key = RGB(255, 0, 255);

// A picture w x 3 of colours from the place; keyed: runs of every length up to w between single
// transparent pixels, different in each row.
TPicture Runs(int w, bool keyed) {
    TPicture picture(w, 3);
    for (int y = 0; y < 3; ++y) {
        int next = 1 + y; // the next transparent column
        for (int x = 0; x < w; ++x) {
            const bool hole = keyed && x == next;
            if (hole)
                next += 2 + (x * 7 + y * 13) % 150;
            picture.Pixels[size_t(y) * size_t(w) + size_t(x)] =
                hole ? Key : RGB(uint8_t(x * 3 + y), uint8_t(x / 3), uint8_t(40 + y * 50));
        }
    }
    return picture;
}

TEST(SurfaceDraw, EveryOpaquePixelLandsAndNothingElseChanges) {
    for (bool keyed : {false, true})
        for (int w = 1; w <= 300; w += (w < 140 ? 1 : 37)) {
            TSurface source;
            source.Assign(Runs(w, keyed), keyed, Key);
            // Whole, and clipped on the left and on the right by the target's edges.
            for (int dstX : {3, -5, 400 - w + 7}) {
                TSurface target(400, 5);
                for (size_t i = 0; i < target.Pixels.size(); ++i)
                    target.Pixels[i] = uint16_t(0x1111 + i);
                const TSurface before = target;
                target.Draw(source, 0, 0, w, 3, dstX, 1);
                for (int y = 0; y < 5; ++y)
                    for (int x = 0; x < 400; ++x) {
                        const int sx = x - dstX, sy = y - 1;
                        const bool inside = sx >= 0 && sx < w && sy >= 0 && sy < 3;
                        const bool opaque = inside && (!keyed || source.Opaque(sx, sy));
                        const uint16_t expected = opaque ? source.Row(sy)[sx] : before.Row(y)[x];
                        ASSERT_EQ(target.Row(y)[x], expected)
                            << (keyed ? "keyed" : "opaque") << " width " << w << " at " << dstX
                            << ": pixel (" << x << ", " << y << ")";
                    }
            }
        }
}

} // namespace

namespace {

// Whether a part shows wholly: the same as asking each of its pixels, for parts at every place
// and of every size on keyed and opaque pictures, and false for parts off the picture.
TEST(SurfaceOpaqueOver, APartShowsWhollyWhenEachOfItsPixelsShows) {
    for (bool keyed : {false, true})
        for (int w : {1, 9, 40}) {
            const TPicture picture = Runs(w, keyed);
            TSurface source;
            source.Assign(picture, keyed, Key);
            for (int y = 0; y < 3; ++y)
                for (int h = 1; y + h <= 3; ++h)
                    for (int x = 0; x < w; ++x)
                        for (int n = 1; x + n <= w; ++n) {
                            bool shows = true;
                            for (int j = y; j < y + h; ++j)
                                for (int i = x; i < x + n; ++i)
                                    shows =
                                        shows &&
                                        (!keyed ||
                                         picture.Pixels[size_t(j) * size_t(w) + size_t(i)] != Key);
                            ASSERT_EQ(source.OpaqueOver(x, y, n, h), shows)
                                << "width " << w << ": " << n << " x " << h << " at (" << x << ", "
                                << y << ")";
                        }
            for (const TBox& off : {TBox{-1, 0, 1, 1}, TBox{0, -1, 1, 1}, TBox{w - 1, 0, 2, 1},
                                    TBox{0, 2, 1, 2}, TBox{0, 0, 0, 1}})
                EXPECT_FALSE(source.OpaqueOver(off.X1, off.Y1, off.X2, off.Y2)) << "width " << w;
        }
}

} // namespace
