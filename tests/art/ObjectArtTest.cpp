// Tests of the game objects' pictures: sizes, frame layouts and keys as the game loads them,
// opaque bodies where the collisions need them, guns on the paddle, and kinds of blocks that
// differ by more than colour.
#include "art/Art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr TRGB Black = RGB(0, 0, 0);
constexpr TRGB PaddleKey = RGB(1, 2, 2);
constexpr TRGB ArmourKey = RGB(21, 23, 23);

// One frame of a picture laid out as a single row of frames.
TPicture FrameOf(const TPicture& p, int frameWidth, int index) {
    TPicture f(frameWidth, p.Height);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < frameWidth; ++x)
            f.At(x, y) = p.At(index * frameWidth + x, y);
    return f;
}

int Opaque(const TPicture& p, TRGB key) {
    int n = 0;
    for (TRGB c : p.Pixels)
        n += c != key;
    return n;
}

struct TBounds {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};

TBounds OpaqueBounds(const TPicture& p, TRGB key) {
    TBounds b;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            if (p.At(x, y) != key) {
                b.Left = std::min(b.Left, x);
                b.Right = std::max(b.Right, x);
                b.Top = std::min(b.Top, y);
                b.Bottom = std::max(b.Bottom, y);
            }
    return b;
}

// Rows in which a key pixel lies between two shown ones: holes in a body meant to be solid.
int RowsWithHoles(const TPicture& p, TRGB key) {
    int rows = 0;
    for (int y = 0; y < p.Height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < p.Width; ++x)
            if (p.At(x, y) != key) {
                first = first < 0 ? x : first;
                last = x;
            }
        for (int x = first; first >= 0 && x <= last; ++x)
            if (p.At(x, y) == key) {
                ++rows;
                break;
            }
    }
    return rows;
}

// The items of a list by name, drawn once for all the tests that look at them.
const std::map<std::string, TArtImage>& ImagesOf(const std::string& list) {
    static std::map<std::string, std::map<std::string, TArtImage>> lists;
    if (!lists.count(list))
        for (TArtImage& i : Art::ObjectImages(list))
            lists[list][i.Name] = i;
    return lists[list];
}

// The picture files by path, drawn once.
const std::map<std::string, TPicture>& Files() {
    static std::map<std::string, TPicture> m;
    if (m.empty())
        for (TArtFile& f : Art::ObjectFiles())
            m[f.Path] = f.Picture;
    return m;
}

const TPicture& FileNamed(const std::string& path) {
    static const TPicture none;
    auto it = Files().find(path);
    return it == Files().end() ? none : it->second;
}

// ---- Built-in items ----

struct TItemCase {
    const char* List;
    const char* Name;
    int Width, Height, FrameWidth, FrameHeight, Frames;
    bool PixelTested;
};

const TItemCase ItemCases[] = {
    {"DXImageList", "Gun001", 48, 32, 12, 32, 4, true},
    {"DXImageList", "Gun002", 48, 40, 12, 40, 4, true},
    {"DXImageList", "Gun003", 112, 68, 28, 68, 4, true},
    {"DXImageList", "Explosion01", 616, 88, 88, 88, 7, true},
    {"DXImageList", "Explosion02", 144, 24, 24, 24, 6, true},
    {"DXBonusImage", "Cherry", 168, 24, 24, 24, 7, false},
    {"DXBonusImage", "Apple", 192, 24, 24, 24, 8, false},
    {"DXBonusImage", "GT001", 36, 20, 0, 0, 1, false},
    {"DXBonusImage", "GT002", 40, 20, 0, 0, 1, false},
    {"DXBonusImage", "GT003", 40, 20, 0, 0, 1, false},
    {"DXBonusImage", "GT004", 40, 20, 0, 0, 1, false},
};

class BuiltInObjectImage : public testing::TestWithParam<TItemCase> {
protected:
    TArtImage Find() {
        const auto& m = ImagesOf(GetParam().List);
        auto it = m.find(GetParam().Name);
        EXPECT_NE(it, m.end()) << GetParam().Name << " missing from " << GetParam().List;
        return it == m.end() ? TArtImage{} : it->second;
    }
};

TEST_P(BuiltInObjectImage, HasItsSizeFramesAndBlackKey) {
    const TItemCase& c = GetParam();
    TArtImage i = Find();
    EXPECT_EQ(i.Picture.Width, c.Width);
    EXPECT_EQ(i.Picture.Height, c.Height);
    EXPECT_EQ(i.Picture.Pixels.size(), size_t(c.Width) * size_t(c.Height));
    EXPECT_EQ(i.PatternWidth, c.FrameWidth);
    EXPECT_EQ(i.PatternHeight, c.FrameHeight);
    EXPECT_TRUE(i.Transparent);
    EXPECT_EQ(i.TransparentColor, Black);
}

TEST_P(BuiltInObjectImage, EveryFrameShowsSomethingOnATransparentGround) {
    const TItemCase& c = GetParam();
    TArtImage i = Find();
    ASSERT_EQ(i.Picture.Width, c.Width);
    int fw = c.FrameWidth ? c.FrameWidth : c.Width;
    for (int f = 0; f < c.Frames; ++f) {
        TPicture frame = FrameOf(i.Picture, fw, f);
        EXPECT_GT(Opaque(frame, Black), fw * c.Height / 20) << "frame " << f;
        // The corners are background: the key, not some near-black that would show as a box.
        EXPECT_EQ(frame.At(0, 0), Black) << "frame " << f;
        EXPECT_EQ(frame.At(fw - 1, c.Height - 1), Black) << "frame " << f;
    }
}

TEST_P(BuiltInObjectImage, AnimatedFramesDiffer) {
    const TItemCase& c = GetParam();
    TArtImage i = Find();
    ASSERT_EQ(i.Picture.Width, c.Width);
    for (int f = 1; f < c.Frames; ++f)
        EXPECT_NE(FrameOf(i.Picture, c.FrameWidth, f - 1).Pixels,
                  FrameOf(i.Picture, c.FrameWidth, f).Pixels)
            << "frames " << f - 1 << " and " << f;
}

TEST_P(BuiltInObjectImage, IsTheSameEveryTime) {
    // Drawn afresh, the item comes out the same to the last pixel.
    for (const TArtImage& i : Art::ObjectImages(GetParam().List))
        if (i.Name == GetParam().Name) {
            EXPECT_EQ(i.Picture.Pixels, Find().Picture.Pixels);
        }
}

INSTANTIATE_TEST_SUITE_P(Items, BuiltInObjectImage, testing::ValuesIn(ItemCases),
                         [](const testing::TestParamInfo<TItemCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(ObjectImageLists, HoldExactlyTheirItems) {
    auto names = [](const std::string& list) {
        std::vector<std::string> v;
        for (const TArtImage& i : Art::ObjectImages(list))
            v.push_back(i.Name);
        return v;
    };
    EXPECT_EQ(names("DXImageList"), (std::vector<std::string>{"Gun001", "Gun002", "Gun003",
                                                              "Explosion01", "Explosion02"}));
    EXPECT_EQ(names("DXBonusImage"),
              (std::vector<std::string>{"Cherry", "Apple", "GT001", "GT002", "GT003", "GT004"}));
    EXPECT_TRUE(names("DXBorderImage").empty());
    EXPECT_TRUE(names("DXWaveList").empty());
    EXPECT_TRUE(names("").empty());
}

TEST(ObjectImageColours, ShotsAndBallHaveTheirColours) {
    // Shots: cyan for gun 1, white-blue for gun 2, violet for gun 3, by their average colour.
    auto average = [](const TPicture& p) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (TRGB c : p.Pixels)
            if (c != Black) {
                r += RedOf(c);
                g += GreenOf(c);
                b += BlueOf(c);
                ++n;
            }
        return std::vector<double>{r / n, g / n, b / n};
    };
    const auto& images = ImagesOf("DXImageList");
    ASSERT_EQ(images.size(), 5u);
    std::vector<double> gun1 = average(images.at("Gun001").Picture);
    std::vector<double> gun2 = average(images.at("Gun002").Picture);
    std::vector<double> gun3 = average(images.at("Gun003").Picture);
    EXPECT_GT(gun1[2], gun1[0] + 60);
    EXPECT_GT(gun1[1], gun1[0] + 60);
    EXPECT_GT(gun2[2], gun2[0] + 30);
    EXPECT_GT(gun2[0], gun1[0]) << "gun 2 is whiter than gun 1";
    EXPECT_GT(gun3[0], gun3[1] + 40);
    EXPECT_GT(gun3[2], gun3[1] + 60);
    // The ball: a white core and a cyan rim.
    const TPicture& ball = FileNamed("Pictures/Ball/Ball1.bmp");
    ASSERT_EQ(ball.Width, 16);
    TRGB core = ball.At(8, 8), rim = ball.At(8, 1);
    EXPECT_GT(RedOf(core), 200);
    EXPECT_GT(GreenOf(core), 200);
    EXPECT_GT(BlueOf(core), 200);
    EXPECT_GT(BlueOf(rim), RedOf(rim) + 80);
    EXPECT_GT(GreenOf(rim), RedOf(rim) + 60);
}

// ---- Picture files ----

struct TFileCase {
    const char* Path;
    int Width, Height, Frames;
    TRGB Key;
};

const TFileCase FileCases[] = {
    {"Pictures/Player/Player1.bmp", 4 * 148, 24, 4, PaddleKey},
    {"Pictures/Player/Player2.bmp", 4 * 148, 24, 4, PaddleKey},
    {"Pictures/Player/Player3.bmp", 4 * 148, 24, 4, PaddleKey},
    {"Pictures/Player/Player4.bmp", 4 * 164, 24, 4, PaddleKey},
    {"Pictures/Player/Player5.bmp", 4 * 148, 24, 4, PaddleKey},
    {"Pictures/Boss/Boss1.bmp", 6 * 120, 56, 6, Black},
    {"Pictures/Ball/Ball1.bmp", 16, 16, 1, Black},
    {"Pictures/Block/Block1.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Block/Block2.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Block/Block3.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Block/Block4.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Block/Block5.bmp", 57, 20, 1, ArmourKey},
    {"Pictures/Block/Block6.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Block/Block7.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Block/Block8.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Block/Block9.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Block/Block10.bmp", 57, 20, 1, PaddleKey},
    {"Pictures/Bomb/Bomb1.bmp", 80, 64, 1, Black},
    {"Pictures/Bomb/Bomb2.bmp", 64, 64, 1, Black},
    {"Pictures/Bomb/Bomb3.bmp", 64, 44, 1, Black},
    {"Pictures/Bomb/Bomb4.bmp", 4 * 40, 40, 4, Black},
    {"Pictures/Bomb/Bomb5.bmp", 4 * 40, 40, 4, Black},
    {"Pictures/Bomb/Bomb6.bmp", 4 * 40, 40, 4, Black},
};

bool IsBomb(const std::string& path) {
    return path.find("/Bomb/") != std::string::npos;
}
bool IsBlock(const std::string& path) {
    return path.find("/Block/") != std::string::npos;
}

class ObjectFile : public testing::TestWithParam<TFileCase> {
protected:
    TPicture Find() {
        EXPECT_TRUE(Files().count(GetParam().Path)) << GetParam().Path << " missing";
        return FileNamed(GetParam().Path);
    }
};

TEST_P(ObjectFile, HasTheSizeTheGameCutsIntoFrames) {
    const TFileCase& c = GetParam();
    TPicture p = Find();
    EXPECT_EQ(p.Width, c.Width);
    EXPECT_EQ(p.Height, c.Height);
    EXPECT_EQ(p.Pixels.size(), size_t(c.Width) * size_t(c.Height));
    // The game takes the frame width as the picture width divided by the frame count.
    EXPECT_EQ(p.Width % c.Frames, 0);
}

TEST_P(ObjectFile, EveryFrameShowsABodyOnItsKey) {
    const TFileCase& c = GetParam();
    TPicture p = Find();
    ASSERT_EQ(p.Width, c.Width);
    int fw = c.Width / c.Frames;
    for (int f = 0; f < c.Frames; ++f) {
        TPicture frame = FrameOf(p, fw, f);
        EXPECT_EQ(frame.At(0, 0), c.Key) << "frame " << f;
        EXPECT_EQ(frame.At(fw - 1, 0), c.Key) << "frame " << f;
        EXPECT_EQ(frame.At(0, c.Height - 1), c.Key) << "frame " << f;
        int shown = Opaque(frame, c.Key);
        EXPECT_GT(shown, fw * c.Height / 4) << "frame " << f;
        // Bombs fall onto the paddle by their box, so their bodies fill most of it.
        if (IsBomb(c.Path)) {
            TBounds b = OpaqueBounds(frame, c.Key);
            EXPECT_GE(b.Width(), fw * 9 / 10) << "frame " << f;
            EXPECT_GE(b.Height(), c.Height * 9 / 10) << "frame " << f;
            EXPECT_GT(shown, fw * c.Height * 45 / 100) << "frame " << f;
        }
    }
}

TEST_P(ObjectFile, IsTheSameEveryTime) {
    EXPECT_EQ(Find().Pixels, Find().Pixels);
}

INSTANTIATE_TEST_SUITE_P(Files, ObjectFile, testing::ValuesIn(FileCases),
                         [](const testing::TestParamInfo<TFileCase>& info) {
                             std::string p = info.param.Path;
                             std::string name = p.substr(p.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

TEST(ObjectFiles, AreExactlyTheGamesPathsInLoadingOrder) {
    std::vector<std::string> paths, expected;
    for (const TArtFile& f : Art::ObjectFiles())
        paths.push_back(f.Path);
    for (const TFileCase& c : FileCases)
        expected.push_back(c.Path);
    // The game loads the paddles, boss, ball, blocks and bombs in that order.
    EXPECT_EQ(paths, expected);
}

TEST(ObjectBodies, BlocksBallAndBossAreSolid) {
    // Their outlines are convex across each row: a key pixel inside one would be a hole that
    // a shot or the ball could pass through.
    for (const TFileCase& c : FileCases) {
        std::string path = c.Path;
        bool solid = IsBlock(path) || path.find("Ball1") != std::string::npos ||
                     path.find("Boss1") != std::string::npos;
        if (!solid)
            continue;
        const TPicture& p = FileNamed(path);
        int fw = c.Width / c.Frames;
        for (int f = 0; f < c.Frames; ++f)
            EXPECT_EQ(RowsWithHoles(FrameOf(p, fw, f), c.Key), 0) << path << " frame " << f;
    }
    // Blocks fill their box but for the rounded corners.
    for (int kind = 1; kind <= 10; ++kind) {
        const TPicture& p = FileNamed("Pictures/Block/Block" + std::to_string(kind) + ".bmp");
        TRGB key = kind == 5 ? ArmourKey : PaddleKey;
        TBounds b = OpaqueBounds(p, key);
        EXPECT_EQ(b.Width(), 57) << kind;
        EXPECT_EQ(b.Height(), 20) << kind;
        EXPECT_GT(Opaque(p, key), 57 * 20 - 16) << kind;
    }
}

TEST(ObjectBodies, BossKeepsOneOutlineAndBombsFallFromItsRight) {
    const TPicture& p = FileNamed("Pictures/Boss/Boss1.bmp");
    ASSERT_EQ(p.Width, 720);
    TPicture first = FrameOf(p, 120, 0);
    for (int f = 1; f < 6; ++f) {
        TPicture frame = FrameOf(p, 120, f);
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(frame.At(x, y) == Black, first.At(x, y) == Black)
                    << "frame " << f << " at " << x << ", " << y;
    }
    // The saucer spans its frame, and bombs drop from X + Width - 70: there the hull is.
    TBounds b = OpaqueBounds(first, Black);
    EXPECT_GE(b.Width(), 114);
    EXPECT_GE(b.Height(), 50);
    int underside = 0;
    for (int x = 50; x < 120; ++x)
        for (int y = 40; y < 56; ++y)
            underside += first.At(x, y) != Black;
    EXPECT_GT(underside, 0);
}

TEST(PaddleArt, GunsSitOverTheShotsMuzzles) {
    // Shots start at the paddle's X + 6 and + 132 (gun 4, 12 wide), + 68 (guns 1 and 2, 12
    // wide) and + 60 (gun 3, 28 wide): the paddle shows its guns in the top rows there.
    struct TMuzzle {
        int X, W;
    };
    const TMuzzle muzzles[] = {{6, 12}, {68, 12}, {60, 28}, {132, 12}};
    for (int n = 1; n <= 5; ++n) {
        const TPicture& p = FileNamed("Pictures/Player/Player" + std::to_string(n) + ".bmp");
        int fw = p.Width / 4;
        // A wider picture is drawn centred on the paddle's box.
        int shift = (fw - 148) / 2;
        for (int f = 0; f < 4; ++f) {
            TPicture frame = FrameOf(p, fw, f);
            for (const TMuzzle& m : muzzles) {
                int shown = 0;
                for (int x = m.X + shift; x < m.X + shift + m.W; ++x)
                    for (int y = 0; y < 4; ++y)
                        shown += frame.At(x, y) != PaddleKey;
                EXPECT_GT(shown, 0) << "Player" << n << " frame " << f << " muzzle " << m.X;
            }
            // The hull runs the whole length, solid through its middle rows.
            for (int y = 10; y <= 17; ++y)
                for (int x = 6; x < fw - 6; ++x)
                    ASSERT_NE(frame.At(x, y), PaddleKey)
                        << "Player" << n << " frame " << f << " at " << x << ", " << y;
        }
    }
}

TEST(PaddleArt, PicturesForMotionAndModesDiffer) {
    std::vector<std::vector<TRGB>> firstFrames;
    for (int n = 1; n <= 5; ++n) {
        const TPicture& p = FileNamed("Pictures/Player/Player" + std::to_string(n) + ".bmp");
        int fw = p.Width / 4;
        firstFrames.push_back(FrameOf(p, fw, 0).Pixels);
        for (int f = 1; f < 4; ++f)
            EXPECT_NE(FrameOf(p, fw, f).Pixels, FrameOf(p, fw, f - 1).Pixels)
                << "Player" << n << ": the engine glow animates";
    }
    for (size_t a = 0; a < firstFrames.size(); ++a)
        for (size_t b = a + 1; b < firstFrames.size(); ++b)
            EXPECT_NE(firstFrames[a], firstFrames[b]) << "Player" << a + 1 << " and " << b + 1;
}

TEST(BombArt, AnimatedBombsChangeFromFrameToFrame) {
    for (int n = 4; n <= 6; ++n) {
        const TPicture& p = FileNamed("Pictures/Bomb/Bomb" + std::to_string(n) + ".bmp");
        ASSERT_EQ(p.Width, 160);
        for (int f = 1; f < 4; ++f)
            EXPECT_NE(FrameOf(p, 40, f).Pixels, FrameOf(p, 40, f - 1).Pixels) << n << " " << f;
    }
}

// The brightness of each pixel: what is left of a picture for a player who cannot tell hue.
std::vector<double> Brightness(const TPicture& p) {
    std::vector<double> v;
    for (TRGB c : p.Pixels)
        v.push_back(0.3 * RedOf(c) + 0.59 * GreenOf(c) + 0.11 * BlueOf(c));
    return v;
}

// Each value's rank among the others (ties share their average rank).
std::vector<double> Ranks(const std::vector<double>& v) {
    std::vector<size_t> order(v.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&v](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && v[order[j]] == v[order[i]])
            ++j;
        for (size_t k = i; k < j; ++k)
            rank[order[k]] = (double(i) + double(j) - 1) / 2;
        i = j;
    }
    return rank;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= double(a.size());
    mb /= double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

TEST(BlockArt, EveryKindDiffersByPatternNotOnlyColour) {
    // The same brick in another colour keeps the order of its pixels from dark to light
    // (a rank correlation of almost 1); a kind with its own pattern or icon does not.
    std::vector<std::vector<double>> ranks;
    for (int kind = 1; kind <= 10; ++kind)
        ranks.push_back(
            Ranks(Brightness(FileNamed("Pictures/Block/Block" + std::to_string(kind) + ".bmp"))));
    for (size_t a = 0; a < ranks.size(); ++a)
        for (size_t b = a + 1; b < ranks.size(); ++b) {
            ASSERT_EQ(ranks[a].size(), ranks[b].size());
            EXPECT_LT(Correlation(ranks[a], ranks[b]), 0.97)
                << "Block" << a + 1 << " and Block" << b + 1 << " differ only in colour";
        }
}

} // namespace
