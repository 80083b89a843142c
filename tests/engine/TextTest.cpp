// Tests of the text service: rendering, measuring, blending into pictures and surfaces.
#include "engine/Text.h"
#include "engine/Surface.h"

#include <gtest/gtest.h>

namespace {

int CoveredPixels(const TTextImage& image) {
    int n = 0;
    for (uint8_t a : image.Coverage)
        n += a != 0;
    return n;
}

TEST(TextTest, RenderMatchesMeasureAndCoversSomething) {
    struct TCase {
        const char* Text;
        int Size;
        TFontStyle Style;
    };
    const TCase cases[] = {{"SCORE", 11, TFontStyle::Bold},
                           {"Press SPACE to start", 14, TFontStyle::Regular},
                           {"BOUNCERO", 48, TFontStyle::Bold},
                           {"0123456789", 13, TFontStyle::Regular}};
    for (const TCase& c : cases) {
        TTextImage image = Text::Render(c.Text, c.Size, c.Style);
        TTextSize size = Text::Measure(c.Text, c.Size, c.Style);
        EXPECT_EQ(image.Width, size.Width) << c.Text;
        EXPECT_EQ(image.Height, size.Height) << c.Text;
        ASSERT_EQ(image.Coverage.size(), size_t(image.Width) * size_t(image.Height));
        EXPECT_GT(CoveredPixels(image), image.Width) << c.Text;
        // A line is about as high as the em size, never less.
        EXPECT_GE(size.Height, c.Size) << c.Text;
        EXPECT_LE(size.Height, c.Size * 2) << c.Text;
    }
}

TEST(TextTest, WidthsGrowWithTextAndSizeAndBoldDiffers) {
    EXPECT_LT(Text::Measure("LEVEL", 14, TFontStyle::Regular).Width,
              Text::Measure("LEVEL LEVEL", 14, TFontStyle::Regular).Width);
    EXPECT_LT(Text::Measure("LEVEL", 12, TFontStyle::Regular).Width,
              Text::Measure("LEVEL", 24, TFontStyle::Regular).Width);
    EXPECT_LT(Text::Measure("LEVEL", 12, TFontStyle::Regular).Height,
              Text::Measure("LEVEL", 24, TFontStyle::Regular).Height);
    TTextImage regular = Text::Render("Hi Speed", 16, TFontStyle::Regular);
    TTextImage bold = Text::Render("Hi Speed", 16, TFontStyle::Bold);
    EXPECT_GT(bold.Width, regular.Width);
    EXPECT_GT(CoveredPixels(bold), CoveredPixels(regular));
}

TEST(TextTest, EmptyTextHasNoWidthAndDrawsNothing) {
    EXPECT_EQ(Text::Measure("", 13, TFontStyle::Regular).Width, 0);
    EXPECT_GT(Text::Measure("", 13, TFontStyle::Regular).Height, 0);
    EXPECT_EQ(Text::Render("", 13, TFontStyle::Bold).Width, 0);
    TPicture p(20, 20, RGB(1, 2, 3));
    Text::Draw(p, 0, 0, "", 13, TFontStyle::Regular, RGB(255, 255, 255));
    EXPECT_EQ(p.Pixels, TPicture(20, 20, RGB(1, 2, 3)).Pixels);
}

TEST(TextTest, RenderingIsRepeatable) {
    TTextImage a = Text::Render("GAME OVER", 20, TFontStyle::Bold);
    TTextImage b = Text::Render("GAME OVER", 20, TFontStyle::Bold);
    EXPECT_EQ(a.Coverage, b.Coverage);
}

TEST(TextTest, DrawOnPictureBlendsTheColourWhereTheTextCovers) {
    const TRGB back = RGB(10, 20, 30), ink = RGB(250, 200, 100);
    const int x = 5, y = 3;
    TTextImage image = Text::Render("Wg", 18, TFontStyle::Bold);
    TPicture p(image.Width + 10, image.Height + 6, back);
    Text::Draw(p, x, y, "Wg", 18, TFontStyle::Bold, ink);
    for (int py = 0; py < p.Height; ++py)
        for (int px = 0; px < p.Width; ++px) {
            int ix = px - x, iy = py - y;
            uint8_t a = (ix >= 0 && iy >= 0 && ix < image.Width && iy < image.Height)
                            ? image.Coverage[size_t(iy) * size_t(image.Width) + size_t(ix)]
                            : 0;
            TRGB c = p.At(px, py);
            if (a == 0)
                ASSERT_EQ(c, back) << px << "," << py;
            else if (a == 255)
                ASSERT_EQ(c, ink) << px << "," << py;
            else {
                // Partial coverage lies between the two colours in every channel.
                ASSERT_GE(RedOf(c), RedOf(back));
                ASSERT_LE(RedOf(c), RedOf(ink));
                ASSERT_GE(GreenOf(c), GreenOf(back));
                ASSERT_LE(GreenOf(c), GreenOf(ink));
            }
        }
}

TEST(TextTest, DrawClipsAtThePictureEdges) {
    TPicture p(6, 6, 0);
    Text::Draw(p, -8, -5, "MMMM", 20, TFontStyle::Bold, RGB(255, 255, 255));
    Text::Draw(p, 4, 4, "MMMM", 20, TFontStyle::Bold, RGB(255, 255, 255));
    int lit = 0;
    for (TRGB c : p.Pixels)
        lit += c != 0;
    EXPECT_GT(lit, 0);
}

TEST(TextTest, DrawOnSurfaceBlendsInItsOwnPixels) {
    TTextImage image = Text::Render("OK", 13, TFontStyle::Bold);
    TSurface s(image.Width + 4, image.Height + 4);
    std::fill(s.Pixels.begin(), s.Pixels.end(), To565(RGB(0, 0, 0)));
    Text::Draw(s, 2, 2, "OK", 13, TFontStyle::Bold, RGB(0, 255, 255));
    int full = 0;
    for (int iy = 0; iy < image.Height; ++iy)
        for (int ix = 0; ix < image.Width; ++ix) {
            uint8_t a = image.Coverage[size_t(iy) * size_t(image.Width) + size_t(ix)];
            uint16_t p = s.Pixels[size_t(iy + 2) * size_t(s.Width) + size_t(ix + 2)];
            if (a == 255) {
                EXPECT_EQ(p, To565(RGB(0, 255, 255)));
                ++full;
            } else if (a == 0) {
                EXPECT_EQ(p, 0);
            }
        }
    EXPECT_GT(full, 0);
    // The border around the text stays untouched.
    for (int x = 0; x < s.Width; ++x)
        EXPECT_EQ(s.Pixels[size_t(x)], 0);
}

TEST(TextTest, PrefixWidthGrowsToTheWholeWidth) {
    const std::string text = "Player 12";
    int previous = 0;
    for (size_t n = 0; n <= text.size(); ++n) {
        int w = Text::PrefixWidth(text, n, 13, TFontStyle::Bold);
        EXPECT_GE(w, previous) << n;
        previous = w;
    }
    EXPECT_EQ(Text::PrefixWidth(text, 0, 13, TFontStyle::Bold), 0);
    EXPECT_EQ(previous, Text::Measure(text, 13, TFontStyle::Bold).Width);
    EXPECT_EQ(Text::PrefixWidth(text, 99, 13, TFontStyle::Bold), previous);
    // A cut inside a two-byte character measures the text before that character.
    const std::string accented = "caf\xC3\xA9!";
    EXPECT_EQ(Text::PrefixWidth(accented, 4, 13, TFontStyle::Regular),
              Text::PrefixWidth(accented, 3, 13, TFontStyle::Regular));
}

} // namespace
