// The engine redraws only what changed and the present converts only the changed rectangles;
// neither may ever show a pixel other than a full redraw and a full conversion would, at the
// frame's own size or scaled sharply by a factor that is not whole. The level bot plays the same
// game over several levels both ways, with its drawn ticks, and every presented frame and every
// window picture is compared by hash. The game's ticks are compared in stretches, one test each,
// so that they run side by side: each plays from the start to the end of its stretch and
// compares the frames of that stretch.
#include "engine/Random.h"
#include "engine/sdl/FrameCopy.h"
#include "game/Game.h"
#include "harness/LevelBot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A 64-bit hash of a frame or window picture: the standard library's hash of bytes, compiled
// optimised and without the sanitizers' checks, so the tens of gigabytes hashed in all take
// seconds rather than most of the test's time.
uint64_t Hash(const void* data, size_t bytes) {
    static_assert(sizeof(size_t) == 8, "the frames are told apart by 64-bit hashes");
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), bytes));
}

// What one way of playing showed in the stretch of ticks compared.
struct TShown {
    std::vector<uint64_t> Frames;  // each presented back buffer
    std::vector<uint64_t> Windows; // the window's 32-bit picture after each present
    // The same in a window 1.25 times the frame's size, after every ScaledEvery'th present (a
    // wrong pixel stays until something covers it again).
    std::vector<uint64_t> Scaled;
    size_t FirstFrame = 0; // the number of the stretch's first present in the game
    // Over the whole game played, from its start.
    size_t Presents = 0;
    int LastLevel = 0;
    int64_t Redrawn = 0; // pixels the engine cleared and drew over, in all
    size_t Told = 0;     // presents that said where the frame changed
    std::vector<std::string> Boxes;
};

constexpr int FirstLevel = 3, LastLevel = 5;
constexpr size_t ScaledEvery = 8;
constexpr int64_t Budget = 3000; // ticks of the whole game
constexpr int Stretches = 4;

// Small levels whose blocks drop bombs, fruit and guns, from the first to the last.
void WriteLevels(TTempDir& dir) {
    dir.WriteSettings("3\r\n5\r\n",
                      std::to_string(FirstLevel) + "\r\n" + std::to_string(LastLevel) + "\r\n",
                      "0\r\n");
    const char* rows[] = {".4..8..1..", "..1..4..8.", ".8..1..4.."};
    for (int level = FirstLevel; level <= LastLevel; ++level) {
        std::string map = "11\n";
        for (int r = 0; r < 10; ++r)
            map += "..........\n";
        map += std::string(rows[level - FirstLevel]) + "\n";
        dir.WriteMap(level, map);
    }
}

// The window a player sees, at the frame's size and scaled by 1.25, kept up to date from the
// presented frames as the platform does: one way converts every frame whole, the other only
// where it changed.
class TWindows {
public:
    TWindows(int w, int h, bool full)
        : W(w), H(h), Full(full), Before(size_t(w) * size_t(h), 0), Window(Before.size(), 0),
          Row(size_t(w), 0), ScaledWindow(size_t(w * 5 / 4) * size_t(h * 5 / 4), 0) {
        Target.Pixels = reinterpret_cast<uint8_t*>(Window.data());
        Target.Pitch = w * 4;
        const int sw = w * 5 / 4, sh = h * 5 / 4;
        ScaledTarget.Pixels = reinterpret_cast<uint8_t*>(ScaledWindow.data());
        ScaledTarget.Pitch = sw * 4;
        ScaledTarget.Expand = FrameCopy::TExpand::Scaled;
        ScaledCopy.SetFit(FrameCopy::FitInside(sw, sh, w, h));
    }

    // Brings the windows up to the frame just presented, the presents' number-th. Only the
    // changed parts' way keeps what it drew before, so only it must follow every frame; the full
    // way's windows are whole after any frame (compared says whether they are looked at).
    void Follow(const THeadlessPlatform& platform, size_t number, bool compared, TShown& shown) {
        const bool look = number % ScaledEvery == 0;
        if (Full && !compared)
            return;
        const TSurface& frame = platform.LastFrame;
        // The first present is whole, as the platform's is; after it, the platform looks only
        // where the game said the frame changed, when it said.
        if (Full || number == 1) {
            Changed.assign(1, {0, 0, W, H});
        } else if (platform.LastHinted) {
            Areas.clear();
            for (const TBox& b : platform.LastChanges)
                Areas.push_back({b.X1, b.Y1, b.X2 - b.X1, b.Y2 - b.Y1});
            FrameCopy::ChangedRectsWithin(frame.Pixels.data(), Before.data(), W, H, Areas, Changed);
        } else {
            FrameCopy::ChangedRects(frame.Pixels.data(), Before.data(), W, H, Changed);
        }
        for (const FrameCopy::TRect& r : Changed)
            FrameCopy::CopyRect(frame.Pixels.data(), W, r, Target, Row);
        // The full way draws the whole picture each time, so only when it is looked at.
        if (!Full || look)
            ScaledCopy.Copy(frame.Pixels.data(), Changed, ScaledTarget, Row, nullptr);
        if (!Full)
            Before = frame.Pixels;
        if (!compared)
            return;
        shown.Frames.push_back(Hash(frame.Pixels.data(), frame.Pixels.size() * 2));
        shown.Windows.push_back(Hash(Window.data(), Window.size() * 4));
        if (look)
            shown.Scaled.push_back(Hash(ScaledWindow.data(), ScaledWindow.size() * 4));
    }

private:
    const int W, H;
    const bool Full;
    std::vector<uint16_t> Before;
    std::vector<uint32_t> Window, Row, ScaledWindow;
    FrameCopy::TTarget Target, ScaledTarget;
    FrameCopy::TFitCopy ScaledCopy;
    std::vector<FrameCopy::TRect> Changed, Areas;
};

// The game played by the bot from the start logo through level changes into the next levels,
// up to tick `to` (or the end of the last level); the help panel slides over the field and back
// on the way. The frames presented from tick `from` on are compared.
// full: full redraws and whole-frame conversions; otherwise the changed parts only.
TShown Play(bool full, int64_t from, int64_t to) {
    RandSeed = 0;
    TTempDir dir;
    WriteLevels(dir);
    THeadlessGame game(dir.Path(), BuiltGameDir());
    game.Start();
    TGameForm& form = game.Game();
    form.DXSpriteEngine.FullRedraw = full;
    // A bot of its own for each level, as it plays one level at a time.
    std::unique_ptr<TLevelBot> bot;
    int level = 0;
    game.Key(VK::Space);

    TShown shown;
    TWindows windows(form.DXDraw.SurfaceWidth(), form.DXDraw.SurfaceHeight(), full);
    int presented = game.Platform.Presented;
    for (int64_t t = 0; t < to && form.Level <= LastLevel && !form.GameOverShown; ++t) {
        if (t == 300 || t == 600)
            game.Key(VK::F1);
        if (form.Level != level) {
            level = form.Level;
            bot = std::make_unique<TLevelBot>(game, uint32_t(level));
            bot->DrawFrames = true;
        }
        bot->Step();
        shown.Redrawn += form.DXSpriteEngine.RedrawnPixels();
        if (game.Platform.Presented == presented)
            continue;
        presented = game.Platform.Presented;
        ++shown.Presents;
        if (t < from)
            shown.FirstFrame = shown.Presents;
        if (shown.Presents > 1 && game.Platform.LastHinted)
            ++shown.Told;
        windows.Follow(game.Platform, shown.Presents, t >= from, shown);
        for (std::string& box : game.TakeBoxes())
            shown.Boxes.push_back(box);
        if (!shown.Boxes.empty())
            break;
    }
    shown.LastLevel = form.Level;
    return shown;
}

// Which stretch of the game's ticks a test compares.
class FrameIdentity : public ::testing::TestWithParam<int> {};

TEST_P(FrameIdentity, ChangedPartsShowWhatFullRedrawsShowOverSeveralLevels) {
    const int64_t from = Budget * GetParam() / Stretches;
    const int64_t to = Budget * (GetParam() + 1) / Stretches;
    const TShown quick = Play(false, from, to);
    const TShown full = Play(true, from, to);
    ASSERT_TRUE(quick.Boxes.empty()) << quick.Boxes.front();
    ASSERT_TRUE(full.Boxes.empty()) << full.Boxes.front();
    ASSERT_EQ(quick.Presents, full.Presents);
    ASSERT_EQ(quick.Frames.size(), full.Frames.size());
    // The game is still going in this stretch.
    ASSERT_GT(quick.Frames.size(), 100u);
    for (size_t i = 0; i < quick.Frames.size(); ++i) {
        const size_t frame = quick.FirstFrame + i;
        ASSERT_EQ(quick.Frames[i], full.Frames[i]) << "back buffer of frame " << frame;
        ASSERT_EQ(quick.Windows[i], full.Windows[i]) << "window after frame " << frame;
    }
    ASSERT_EQ(quick.Scaled.size(), full.Scaled.size());
    for (size_t i = 0; i < quick.Scaled.size(); ++i)
        ASSERT_EQ(quick.Scaled[i], full.Scaled[i]) << "scaled window " << i << " of the stretch";
    if (to < Budget)
        return;
    // The whole game: it went through a level change.
    EXPECT_GT(quick.LastLevel, FirstLevel);
    ASSERT_GT(quick.Presents, 500u);
    // The quick way really redrew only parts: a full redraw covers every pixel of each frame.
    const int64_t whole = int64_t(800) * 600 * int64_t(full.Presents);
    EXPECT_EQ(full.Redrawn, whole);
    EXPECT_LT(quick.Redrawn, whole / 4);
    // With no overlay shown, every present after the first said where the frame changed.
    EXPECT_EQ(quick.Told, quick.Presents - 1);
}

INSTANTIATE_TEST_SUITE_P(Stretches, FrameIdentity, ::testing::Range(0, Stretches));

} // namespace
