// Tests of the frame, scoreboard and panel art: sizes and keys of every piece, the frame put
// together as the game places it, the digits' cells, and the panels' fit on the playfield.
#include "art/Art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr TRGB Black = RGB(0, 0, 0);
constexpr TRGB Teal = RGB(0, 128, 128);
constexpr TRGB Lime = RGB(0, 255, 0);

// The frame's items and the panel files, each drawn once, when a test first needs them.
class FrameArt : public ::testing::Test {
protected:
    static const std::vector<TArtImage>& Items() {
        static const std::vector<TArtImage> items = Art::FrameImages("DXBorderImage");
        return items;
    }
    static const std::vector<TArtFile>& Panels() {
        static const std::vector<TArtFile> panels = Art::PanelFiles();
        return panels;
    }
    static const TArtImage& Item(const std::string& name) {
        for (const TArtImage& i : Items())
            if (i.Name == name)
                return i;
        ADD_FAILURE() << "no item " << name;
        static TArtImage none;
        return none;
    }
    static const TPicture& Panel(const std::string& path) {
        for (const TArtFile& f : Panels())
            if (f.Path == path)
                return f.Picture;
        ADD_FAILURE() << "no panel file " << path;
        static TPicture none;
        return none;
    }
    static bool Shows(const TArtImage& i, int x, int y) {
        return !i.Transparent || i.Picture.At(x, y) != i.TransparentColor;
    }
    static int ShownPixels(const TArtImage& i) {
        int n = 0;
        for (int y = 0; y < i.Picture.Height; ++y)
            for (int x = 0; x < i.Picture.Width; ++x)
                n += Shows(i, x, y);
        return n;
    }
};

struct TExpected {
    std::string Name;
    int Width, Height;
    bool Transparent;
    TRGB Key;
};

std::vector<TExpected> ExpectedItems() {
    std::vector<TExpected> e = {
        {"B001", 8, 4, false, 0},
        {"B002", 8, 4, false, 0},
        {"B003", 8, 4, false, 0},
        {"B004", 8, 4, false, 0},
        {"B005", 8, 4, false, 0},
        {"B006", 300, 36, false, 0},
        {"B007", 16, 36, false, 0},
        {"B008", 32, 36, false, 0},
        {"S001", 10, 44, false, 0},
        {"S002", 10, 96, false, 0},
        {"S003", 10, 44, false, 0},
        {"M001", 8, 8, true, Black},
        {"M002", 4, 8, true, Black},
        {"M003", 152, 28, true, Black},
        {"M004", 8, 4, true, Black},
        {"M005", 8, 4, true, RGB(29, 30, 30)},
        {"M006", 12, 12, true, Black},
        {"M007", 8, 12, true, RGB(0, 1, 1)},
        {"M008", 12, 12, true, RGB(0, 1, 1)},
        {"R001", 128, 124, true, Black},
        {"Copyright", 168, 36, true, Black},
        {"No_Empty", 24, 28, true, Teal},
        {"No_-", 24, 28, true, Teal},
        {"Ship001", 28, 24, true, Teal},
        {"Empty_Ship", 28, 24, true, Teal},
    };
    for (char c = '0'; c <= '9'; ++c)
        e.push_back({std::string("No_") + c, 24, 28, true, Teal});
    return e;
}

TEST_F(FrameArt, EveryItemHasItsSizeKeyAndOneFrame) {
    const std::vector<TExpected> expected = ExpectedItems();
    EXPECT_EQ(Items().size(), expected.size());
    for (const TExpected& e : expected) {
        SCOPED_TRACE(e.Name);
        ASSERT_EQ(std::count_if(Items().begin(), Items().end(),
                                [&](const TArtImage& i) { return i.Name == e.Name; }),
                  1);
        const TArtImage& i = Item(e.Name);
        EXPECT_EQ(i.Picture.Width, e.Width);
        EXPECT_EQ(i.Picture.Height, e.Height);
        EXPECT_EQ(i.Picture.Pixels.size(), size_t(e.Width) * size_t(e.Height));
        EXPECT_EQ(i.PatternWidth, 0);
        EXPECT_EQ(i.PatternHeight, 0);
        EXPECT_EQ(i.Transparent, e.Transparent);
        if (e.Transparent) {
            EXPECT_EQ(i.TransparentColor, e.Key);
        }
        // Every piece but the blank cell shows something.
        if (e.Name != "No_Empty") {
            EXPECT_GT(ShownPixels(i), 0);
        }
    }
}

TEST_F(FrameArt, OtherListsHaveNoFrameItems) {
    for (const char* list : {"DXImageList", "DXBonusImage", "DXLogoImage", "", "dxborderimage"})
        EXPECT_TRUE(Art::FrameImages(list).empty()) << list;
}

TEST_F(FrameArt, BlankCellIsWhollyTransparent) {
    const TArtImage& blank = Item("No_Empty");
    EXPECT_EQ(ShownPixels(blank), 0);
}

TEST_F(FrameArt, DigitsKeepClearOfTheNextCellAndDifferFromEachOther) {
    // Cells stand 18 pixels apart and are 24 wide: the next cell covers columns 18 to 23.
    std::vector<std::string> names = {"No_-"};
    for (char c = '0'; c <= '9'; ++c)
        names.push_back(std::string("No_") + c);
    for (const std::string& name : names) {
        const TArtImage& d = Item(name);
        for (int y = 0; y < d.Picture.Height; ++y)
            for (int x = 18; x < d.Picture.Width; ++x)
                EXPECT_FALSE(Shows(d, x, y)) << name << " shows at " << x << "," << y;
    }
    for (size_t a = 0; a < names.size(); ++a)
        for (size_t b = a + 1; b < names.size(); ++b)
            EXPECT_NE(Item(names[a]).Picture.Pixels, Item(names[b]).Picture.Pixels)
                << names[a] << " looks like " << names[b];
}

TEST_F(FrameArt, LitSegmentsGrowWithTheDigitsSegmentCount) {
    // The amber of lit segments: strong red, little blue.
    auto lit = [&](const std::string& name) {
        const TArtImage& d = Item(name);
        int n = 0;
        for (TRGB c : d.Picture.Pixels)
            n += RedOf(c) > 200 && BlueOf(c) < 160 && c != d.TransparentColor;
        return n;
    };
    EXPECT_GT(lit("No_-"), 0);
    EXPECT_LT(lit("No_-"), lit("No_1"));
    EXPECT_LT(lit("No_1"), lit("No_7"));
    EXPECT_LT(lit("No_7"), lit("No_4"));
    EXPECT_LT(lit("No_4"), lit("No_0"));
    EXPECT_LT(lit("No_0"), lit("No_8"));
    EXPECT_GT(lit("No_6"), lit("No_4"));
    EXPECT_GT(lit("No_9"), lit("No_4"));
}

TEST_F(FrameArt, EmptyShipIsAnOutlineOfTheShip) {
    const TArtImage& ship = Item("Ship001");
    const TArtImage& empty = Item("Empty_Ship");
    EXPECT_GT(ShownPixels(ship), ShownPixels(empty));
    // The outline's middle is open where the full ship's body is solid.
    int openInside = 0;
    for (int y = 10; y < 14; ++y)
        for (int x = 5; x < 9; ++x) {
            EXPECT_TRUE(Shows(ship, x, y));
            openInside += !Shows(empty, x, y);
        }
    EXPECT_GT(openInside, 0);
}

// The frame as the game lays it out on the 800 x 600 display, pieces drawn in Z order and,
// among equal Z, in the order they are made.
class AssembledFrame : public FrameArt {
protected:
    void SetUp() override {
        Screen = TPicture(800, 600, Black);
        Covered = std::vector<bool>(800 * 600, false);
        const int W = 800, H = 600;
        Add("B001", 0, 0, 32);
        for (int i = 0; i < 101; ++i)
            Add("B002", 8 + 8 * i, 0, 31);
        Add("B003", W - 201 - 8, 0, 32);
        for (int i = 0; i < 182; ++i) {
            Add("B004", 0, 4 + 4 * i, 31);
            Add("B005", W - 201 - 8, 4 + 4 * i, 31);
        }
        Add("B006", 0, H - 36, 32);
        for (int i = 0; i < 31; ++i)
            Add("B007", 300 + 16 * i, H - 36, 31);
        Add("B008", W - 200 - 32, H - 36, 32);
        Add("S001", W - 202, 100, 31);
        Add("S002", W - 202, 230, 31);
        Add("S003", W - 202, 400, 31);
        Add("M001", W - 190, 20, 31);
        Add("M003", W - 152, 0, 31);
        Add("M006", W - 194, 482, 31);
        Add("M008", W - 12 + 1, 482, 31);
        for (int i = 0; i < 23; ++i) {
            Add("M002", W - 188 + i * 4, 20, 31);
            Add("M007", W - 184 + i * 8, 482, 31);
        }
        for (int i = 0; i < 116; ++i) {
            Add("M004", W - 194, 22 + 4 * i, 31);
            Add("M005", W - 8 + 1, 20 + 4 * i, 31);
        }
        std::stable_sort(FPlaced.begin(), FPlaced.end(),
                         [](const TPlaced& a, const TPlaced& b) { return a.Z < b.Z; });
        for (const TPlaced& s : FPlaced) {
            const TArtImage& i = Item(s.Name);
            for (int y = 0; y < i.Picture.Height; ++y)
                for (int x = 0; x < i.Picture.Width; ++x)
                    if (Shows(i, x, y) && Screen.Inside(s.X + x, s.Y + y)) {
                        Screen.At(s.X + x, s.Y + y) = i.Picture.At(x, y);
                        Covered[size_t(s.Y + y) * 800 + size_t(s.X + x)] = true;
                    }
        }
    }
    bool IsCovered(int x, int y) const { return Covered[size_t(y) * 800 + size_t(x)]; }
    static bool IsCyan(TRGB c) { return RedOf(c) < 120 && GreenOf(c) > 180 && BlueOf(c) > 220; }

    TPicture Screen;
    std::vector<bool> Covered;

private:
    struct TPlaced {
        std::string Name;
        int X, Y, Z;
    };
    void Add(const std::string& name, int x, int y, int z) { FPlaced.push_back({name, x, y, z}); }
    std::vector<TPlaced> FPlaced;
};

TEST_F(AssembledFrame, PlayfieldFrameIsClosedWithOneCyanInnerEdge) {
    // Top bar rows 0..3, walls at x 0..7 and 591..598, bottom bar from y 564 (its last tile
    // ends at x 796): all covered.
    for (int x = 0; x < 796; ++x)
        for (int y : {0, 1, 2, 3, 564, 580, 599})
            ASSERT_TRUE(IsCovered(x, y)) << x << "," << y;
    for (int y = 0; y < 600; ++y)
        for (int x : {0, 3, 7, 591, 595, 598})
            ASSERT_TRUE(IsCovered(x, y)) << x << "," << y;
    // The playfield inside stays black.
    for (int y = 4; y < 564; y += 7)
        for (int x = 8; x < 591; x += 5)
            ASSERT_FALSE(IsCovered(x, y)) << x << "," << y;
    // The inner edge all round is one unbroken line of the same cyan.
    const TRGB cyan = Screen.At(100, 3);
    ASSERT_TRUE(IsCyan(cyan));
    for (int x = 7; x <= 591; ++x) {
        EXPECT_EQ(Screen.At(x, 3), cyan) << "top edge at x " << x;
        EXPECT_EQ(Screen.At(x, 564), cyan) << "bottom edge at x " << x;
    }
    for (int y = 3; y <= 564; ++y) {
        EXPECT_EQ(Screen.At(7, y), cyan) << "left edge at y " << y;
        EXPECT_EQ(Screen.At(591, y), cyan) << "right edge at y " << y;
    }
}

TEST_F(AssembledFrame, RepeatedPiecesJoinWithoutSeams) {
    // Along the walls every row repeats four rows further down (the clamps cover the right
    // wall's outer column in places); along the bars every column
    // repeats 8 (top) or 16 (bottom) columns further on, across the joins of different pieces.
    for (int y = 8; y < 560; ++y)
        for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 591, 592, 593, 594, 595, 596, 597})
            ASSERT_EQ(Screen.At(x, y), Screen.At(x, y - 4)) << x << "," << y;
    for (int y = 0; y < 4; ++y)
        for (int x = 16; x < 588; ++x)
            ASSERT_EQ(Screen.At(x, y), Screen.At(x - 8, y)) << x << "," << y;
    // The bottom bar's pattern runs on through the joins at x 300 and x 568 and under the
    // scoreboard; rows 0 to 2 carry the walls' feet, so the plate below them is compared.
    for (int y = 567; y < 600; ++y)
        for (int x = 305; x < 780; ++x) {
            // The left piece's last columns, past its name plate and vents, are plain bar.
            ASSERT_EQ(Screen.At(x, y), Screen.At(x - 16, y)) << x << "," << y;
        }
}

TEST_F(AssembledFrame, ScoreboardRailsCloseAroundThePanel) {
    // The inner edges of the rails face the panel: x 613, y 27, x 793, y 482.
    for (int y = 28; y < 482; ++y) {
        EXPECT_TRUE(IsCyan(Screen.At(613, y))) << "left rail at y " << y;
        EXPECT_TRUE(IsCyan(Screen.At(793, y))) << "right rail at y " << y;
    }
    for (int x = 614; x < 793; ++x) {
        EXPECT_TRUE(IsCyan(Screen.At(x, 27))) << "top rail at x " << x;
        EXPECT_TRUE(IsCyan(Screen.At(x, 482))) << "bottom rail at x " << x;
    }
    // Inside the rails the information panel shows: nothing of the frame covers it there.
    for (int y = 28; y < 482; y += 3)
        for (int x = 614; x < 793; x += 3)
            ASSERT_FALSE(IsCovered(x, y)) << x << "," << y;
}

TEST_F(FrameArt, SlidingPanelsFitThePlayfieldWithTheirKeysOutside) {
    struct TPanel {
        const char* Path;
        TRGB Key;
    };
    const TPanel panels[] = {{"Pictures/Info/StartLogo.BMP", Teal},
                             {"Pictures/Info/HelpPanel.BMP", Lime},
                             {"Pictures/Info/GameOver.BMP", Lime}};
    for (const TPanel& panel : panels) {
        SCOPED_TRACE(panel.Path);
        const TPicture& p = Panel(panel.Path);
        // Drawn at x 200 in a playfield that ends at x 591.
        EXPECT_LE(200 + p.Width, 591);
        EXPECT_GE(p.Width, 300);
        EXPECT_GE(p.Height, 300);
        EXPECT_LE(p.Height, 560);
        // Rounded corners are transparent; the middle and most of the panel show.
        ASSERT_FALSE(p.Empty());
        EXPECT_EQ(p.At(0, 0), panel.Key);
        EXPECT_EQ(p.At(p.Width - 1, p.Height - 1), panel.Key);
        EXPECT_NE(p.At(p.Width / 2, p.Height / 2), panel.Key);
        size_t keyed = size_t(std::count(p.Pixels.begin(), p.Pixels.end(), panel.Key));
        EXPECT_LT(keyed, p.Pixels.size() / 50);
    }
    EXPECT_EQ(Panels().size(), 4u);
}

TEST_F(FrameArt, InformationPanelCoversTheScoreboardWithNoBlack) {
    const TPicture& p = Panel("Pictures/Border/InfoField/Panel001.BMP");
    ASSERT_FALSE(p.Empty());
    EXPECT_EQ(std::count(p.Pixels.begin(), p.Pixels.end(), Black), 0);
    // Drawn at 612, 25: it reaches the digit rows, the ship icons, both energy bars and the
    // parked digits at 630, 68, without leaving the screen.
    EXPECT_GE(p.Width, 176);
    EXPECT_LE(612 + p.Width, 800);
    EXPECT_GE(612 + p.Width, 782);
    EXPECT_GE(25 + p.Height, 462);
    EXPECT_LE(25 + p.Height, 564);
    // The wells are darker than the labels above them: the score row's cells at y 54 hold
    // dark glass and dark segments only.
    int bright = 0;
    for (int y = 54 - 25; y < 82 - 25; ++y)
        for (int x = 624 - 612; x < 786 - 612; ++x)
            bright += RedOf(p.At(x, y)) > 120;
    EXPECT_EQ(bright, 0);
}

TEST(ArtWindows, SplashAndDialogFaceHaveTheirSizes) {
    const TPicture splash = Art::SplashPicture();
    EXPECT_EQ(splash.Width, 403);
    EXPECT_EQ(splash.Height, 218);
    const TPicture face = Art::DialogFace();
    EXPECT_EQ(face.Width, 356);
    EXPECT_EQ(face.Height, 209);
    // The labels are light on dark: the left column has light text pixels beside each row.
    for (int row = 0; row < 6; ++row) {
        int light = 0;
        for (int y = 40 + 24 * row; y < 57 + 24 * row; ++y)
            for (int x = 8; x < 110; ++x)
                light += GreenOf(face.At(x, y)) > 150;
        EXPECT_GT(light, 20) << "row " << row;
    }
}

} // namespace
