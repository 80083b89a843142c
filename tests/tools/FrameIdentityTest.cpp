// The engine redraws only what changed and the present converts only the changed rectangles;
// neither may ever show a pixel other than a full redraw and a full conversion would, at the
// frame's own size or scaled sharply by a factor that is not whole. The level bot plays the same
// game over several levels both ways, with its drawn ticks, and every presented frame and every
// window picture is compared by hash.
#include "engine/Random.h"
#include "engine/sdl/FrameCopy.h"
#include "game/Game.h"
#include "harness/LevelBot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A 64-bit hash of whole words (the frames are whole numbers of them), position-dependent.
uint64_t Hash(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    // Four lanes, so that the multiplications overlap.
    uint64_t h[4] = {1469598103934665603ull, 2, 3, 4};
    for (size_t i = 0; i + 32 <= bytes; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t word;
            std::memcpy(&word, p + i + 8 * size_t(k), 8);
            h[k] = (h[k] ^ word) * 0x100000001b3ull;
            h[k] ^= h[k] >> 29;
        }
    return h[0] ^ (h[1] * 3) ^ (h[2] * 5) ^ (h[3] * 7);
}

// What one way of playing showed.
struct TShown {
    std::vector<uint64_t> Frames;  // each presented back buffer
    std::vector<uint64_t> Windows; // the window's 32-bit picture after each present
    // The same in a window 1.25 times the frame's size, after every ScaledEvery'th present (a
    // wrong pixel stays until something covers it again).
    std::vector<uint64_t> Scaled;
    int LastLevel = 0;
    int64_t Redrawn = 0; // pixels the engine cleared and drew over, in all
    size_t Told = 0;     // presents that said where the frame changed
    std::vector<std::string> Boxes;
};

constexpr int FirstLevel = 3, LastLevel = 5;
constexpr size_t ScaledEvery = 8;

// Small levels whose blocks drop bombs, fruit and guns, played by the bot from the start logo
// through a level change into the next level, for a number of ticks; the help panel slides over
// the field and back on the way.
// full: full redraws and whole-frame conversions; otherwise the changed parts only.
TShown Play(bool full, int64_t budget) {
    RandSeed = 0;
    TTempDir dir;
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
    THeadlessGame game(dir.Path(), BuiltGameDir());
    game.Start();
    TGameForm& form = game.Game();
    form.DXSpriteEngine.FullRedraw = full;
    // A bot of its own for each level, as it plays one level at a time.
    std::unique_ptr<TLevelBot> bot;
    int level = 0;
    game.Key(VK::Space);

    TShown shown;
    const int w = form.DXDraw.SurfaceWidth(), h = form.DXDraw.SurfaceHeight();
    std::vector<uint16_t> before(size_t(w) * size_t(h), 0);
    std::vector<uint32_t> window(size_t(w) * size_t(h), 0);
    std::vector<uint32_t> row(size_t(w), 0);
    FrameCopy::TTarget target;
    target.Pixels = reinterpret_cast<uint8_t*>(window.data());
    target.Pitch = w * 4;
    const int sw = w * 5 / 4, sh = h * 5 / 4;
    std::vector<uint32_t> scaledWindow(size_t(sw) * size_t(sh), 0);
    FrameCopy::TTarget scaledTarget;
    scaledTarget.Pixels = reinterpret_cast<uint8_t*>(scaledWindow.data());
    scaledTarget.Pitch = sw * 4;
    scaledTarget.Expand = FrameCopy::TExpand::Scaled;
    FrameCopy::TFitCopy scaled;
    scaled.SetFit(FrameCopy::FitInside(sw, sh, w, h));
    std::vector<FrameCopy::TRect> changed, areas;
    int presented = game.Platform.Presented;
    for (int64_t t = 0; t < budget && form.Level <= LastLevel && !form.GameOverShown; ++t) {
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
        const TSurface& frame = game.Platform.LastFrame;
        shown.Frames.push_back(Hash(frame.Pixels.data(), frame.Pixels.size() * 2));
        // The first present is whole, as the platform's is; after it, the platform looks only
        // where the game said the frame changed, when it said.
        if (full || shown.Frames.size() == 1) {
            changed.assign(1, {0, 0, w, h});
        } else if (game.Platform.LastHinted) {
            ++shown.Told;
            areas.clear();
            for (const TBox& b : game.Platform.LastChanges)
                areas.push_back({b.X1, b.Y1, b.X2 - b.X1, b.Y2 - b.Y1});
            FrameCopy::ChangedRectsWithin(frame.Pixels.data(), before.data(), w, h, areas, changed);
        } else {
            FrameCopy::ChangedRects(frame.Pixels.data(), before.data(), w, h, changed);
        }
        for (const FrameCopy::TRect& r : changed)
            FrameCopy::CopyRect(frame.Pixels.data(), w, r, target, row);
        // The full way draws the whole picture each time, so only when it is looked at.
        const bool look = shown.Frames.size() % ScaledEvery == 0;
        if (!full || look)
            scaled.Copy(frame.Pixels.data(), changed, scaledTarget, row, nullptr);
        before = frame.Pixels;
        shown.Windows.push_back(Hash(window.data(), window.size() * 4));
        if (look)
            shown.Scaled.push_back(Hash(scaledWindow.data(), scaledWindow.size() * 4));
        for (std::string& box : game.TakeBoxes())
            shown.Boxes.push_back(box);
        if (!shown.Boxes.empty())
            break;
    }
    shown.LastLevel = form.Level;
    return shown;
}

TEST(FrameIdentity, ChangedPartsShowWhatFullRedrawsShowOverSeveralLevels) {
    const int64_t budget = 3000;
    const TShown quick = Play(false, budget);
    const TShown full = Play(true, budget);
    ASSERT_TRUE(quick.Boxes.empty()) << quick.Boxes.front();
    ASSERT_TRUE(full.Boxes.empty()) << full.Boxes.front();
    // The game went through a level change.
    EXPECT_GT(quick.LastLevel, FirstLevel);
    ASSERT_EQ(quick.Frames.size(), full.Frames.size());
    ASSERT_GT(quick.Frames.size(), 500u);
    for (size_t i = 0; i < quick.Frames.size(); ++i) {
        ASSERT_EQ(quick.Frames[i], full.Frames[i]) << "back buffer of frame " << i;
        ASSERT_EQ(quick.Windows[i], full.Windows[i]) << "window after frame " << i;
    }
    ASSERT_EQ(quick.Scaled.size(), full.Scaled.size());
    for (size_t i = 0; i < quick.Scaled.size(); ++i)
        ASSERT_EQ(quick.Scaled[i], full.Scaled[i])
            << "scaled window after frame " << i * ScaledEvery;
    // The quick way really redrew only parts: a full redraw covers every pixel of each frame.
    const int64_t whole = int64_t(800) * 600 * int64_t(full.Frames.size());
    EXPECT_EQ(full.Redrawn, whole);
    EXPECT_LT(quick.Redrawn, whole / 4);
    // With no overlay shown, every present after the first said where the frame changed.
    EXPECT_EQ(quick.Told, quick.Frames.size() - 1);
}

} // namespace
