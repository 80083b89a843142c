// Tests of the application icons: one file per desktop size in its theme folder, clear in the
// corners and opaque in the middle, filling the square, written as well-formed PNGs with alpha
// that read back as drawn, and the same bytes every time.
#include "PngReader.h"
#include "art/Art.h"
#include "engine/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using png_test::ReadStoredPng;
using png_test::TDecoded;

class Icons : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Files = new std::vector<TArtIconFile>(Art::IconFiles()); }
    static void TearDownTestSuite() {
        delete Files;
        Files = nullptr;
    }
    static std::vector<TArtIconFile>* Files;
};
std::vector<TArtIconFile>* Icons::Files = nullptr;

TEST_F(Icons, OneSquareIconPerDesktopSizeInItsThemeFolder) {
    const int sizes[] = {48, 64, 128, 256};
    ASSERT_EQ(Files->size(), std::size(sizes));
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const int s = sizes[i];
        const TArtIconFile& f = (*Files)[i];
        SCOPED_TRACE(f.Path);
        const std::string side = std::to_string(s);
        EXPECT_EQ(f.Path, side + "x" + side + "/apps/org.bouncero.Bouncero.png");
        EXPECT_EQ(f.Icon.Picture.Width, s);
        EXPECT_EQ(f.Icon.Picture.Height, s);
        EXPECT_EQ(f.Icon.Picture.Pixels.size(), size_t(s) * size_t(s));
        EXPECT_EQ(f.Icon.Alpha.size(), size_t(s) * size_t(s));
    }
}

TEST_F(Icons, ClearCornersAnOpaqueMiddleAndTheSquareWellFilled) {
    for (const TArtIconFile& f : *Files) {
        SCOPED_TRACE(f.Path);
        const int s = f.Icon.Picture.Width;
        ASSERT_EQ(f.Icon.Alpha.size(), size_t(s) * size_t(s));
        auto alpha = [&](int x, int y) { return int(f.Icon.Alpha[size_t(y) * size_t(s) + x]); };
        // Each corner's sixteenth of the side is wholly clear.
        const int c = s / 16;
        for (int y = 0; y < c; ++y)
            for (int x = 0; x < c; ++x) {
                EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
                EXPECT_EQ(alpha(s - 1 - x, y), 0) << s - 1 - x << "," << y;
                EXPECT_EQ(alpha(x, s - 1 - y), 0) << x << "," << s - 1 - y;
                EXPECT_EQ(alpha(s - 1 - x, s - 1 - y), 0) << s - 1 - x << "," << s - 1 - y;
            }
        // The middle quarter of the side is wholly opaque.
        for (int y = s * 3 / 8; y < s * 5 / 8; ++y)
            for (int x = s * 3 / 8; x < s * 5 / 8; ++x)
                ASSERT_EQ(alpha(x, y), 255) << x << "," << y;
        // What is mostly opaque spans nearly the whole width and most of the height, centred
        // across.
        int left = s, right = -1, top = s, bottom = -1;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                if (alpha(x, y) >= 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(right - left + 1, s * 9 / 10);
        EXPECT_GE(bottom - top + 1, s * 7 / 10);
        EXPECT_LE(std::abs(left - (s - 1 - right)), 1);
        // A clear pixel carries no colour, so that nothing stray shows where it is scaled.
        for (size_t i = 0; i < f.Icon.Alpha.size(); ++i)
            if (f.Icon.Alpha[i] == 0) {
                ASSERT_EQ(f.Icon.Picture.Pixels[i], 0u) << "pixel " << i;
            }
    }
}

TEST_F(Icons, PngsAreWellFormedWithAlphaAndReadBackAsDrawn) {
    for (const TArtIconFile& f : *Files) {
        SCOPED_TRACE(f.Path);
        const TPicture& p = f.Icon.Picture;
        const TDecoded d = ReadStoredPng(EncodePngAlpha(p, f.Icon.Alpha));
        EXPECT_EQ(d.Width, uint32_t(p.Width));
        EXPECT_EQ(d.Height, uint32_t(p.Height));
        EXPECT_EQ(d.Depth, 8);
        EXPECT_EQ(d.ColourType, 6) << "truecolour with alpha";
        EXPECT_EQ(d.Interlace, 0);
        const size_t stride = size_t(p.Width) * 4 + 1;
        ASSERT_EQ(d.Rows.size(), size_t(p.Height) * stride);
        for (int y = 0; y < p.Height; ++y) {
            const uint8_t* row = d.Rows.data() + size_t(y) * stride;
            ASSERT_EQ(row[0], 0) << "filter byte of row " << y;
            for (int x = 0; x < p.Width; ++x) {
                const uint8_t* px = row + 1 + 4 * x;
                ASSERT_EQ(RGB(px[0], px[1], px[2]), p.At(x, y)) << x << "," << y;
                ASSERT_EQ(px[3], f.Icon.Alpha[size_t(y) * size_t(p.Width) + size_t(x)])
                    << x << "," << y;
            }
        }
    }
}

TEST_F(Icons, TheSameBytesComeOutEveryTime) {
    const std::vector<TArtIconFile> again = Art::IconFiles();
    ASSERT_EQ(again.size(), Files->size());
    for (size_t i = 0; i < again.size(); ++i) {
        const TArtIcon &a = again[i].Icon, &b = (*Files)[i].Icon;
        EXPECT_TRUE(EncodePngAlpha(a.Picture, a.Alpha) == EncodePngAlpha(b.Picture, b.Alpha))
            << again[i].Path;
    }
}

} // namespace
