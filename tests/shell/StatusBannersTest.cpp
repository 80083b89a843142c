// The status banners: what they say for each state, that they reach the presented frame but
// never the back buffer, that a change is presented once while no tick runs, and that a frame
// with them is never presented as changed only in parts.
#include "engine/Platform.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

using TTexts = std::vector<std::string>;

struct StatusBanners : ::testing::Test {
    TTempDir Dir;
    std::unique_ptr<THeadlessGame> Run;
    void SetUp() override {
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
        Dir.WriteMap(1, "1\r\n1111111111\r\n");
        Run = std::make_unique<THeadlessGame>(Dir.Path(), BuiltGameDir());
        Run->Start();
        Run->Tick();
    }
    TTexts Texts() { return Run->Program->Banners->Texts(); }
    // How many pixels of the banners' strip differ between the back buffer and what was
    // presented last.
    int CoveredPixels() {
        const TSurface& back = Run->Game().DXDraw.Surface;
        const TSurface& shown = Run->Platform.LastFrame;
        int differ = 0;
        for (int y = 430; y < 520; ++y)
            for (int x = 8; x < 591; ++x)
                differ += back.Row(y)[x] != shown.Row(y)[x];
        return differ;
    }
};

TEST_F(StatusBanners, SayPausedByAltInTheBackgroundAndTheSoundForASecond) {
    EXPECT_EQ(Texts(), TTexts{});
    Run->Key(VK::Menu);
    EXPECT_EQ(Texts(), TTexts{"Paused: press Alt"});
    Run->SetActive(false); // paused by Alt, Alt is still what resumes
    EXPECT_EQ(Texts(), TTexts{"Paused: press Alt"});
    Run->SetActive(true);
    Run->Key(VK::Menu);
    EXPECT_EQ(Texts(), TTexts{});
    Run->SetActive(false);
    EXPECT_EQ(Texts(), TTexts{"Paused"});
    Run->SetActive(true);

    const bool soundWas = Run->Game().SoundOn;
    Run->Key(VK::F3);
    EXPECT_EQ(Texts(), TTexts{soundWas ? "Sound off" : "Sound on"});
    Run->Platform.Advance(999);
    EXPECT_EQ(Texts().size(), 1u);
    Run->Platform.Advance(1);
    EXPECT_EQ(Texts(), TTexts{});
}

TEST_F(StatusBanners, PresentedOverTheFrameOnceEachChangeNeverInTheBackBuffer) {
    EXPECT_EQ(CoveredPixels(), 0);
    Run->Key(VK::Menu);
    TDXDraw& draw = Run->Game().DXDraw;
    const int presented = Run->Platform.Presented;
    draw.RefreshOverlays();
    EXPECT_EQ(Run->Platform.Presented, presented + 1);
    EXPECT_GT(CoveredPixels(), 1000);
    // A banner may be anywhere: that present does not say where the frame changed.
    EXPECT_FALSE(Run->Platform.LastHinted);
    // Nothing changed: nothing presented again.
    draw.RefreshOverlays();
    EXPECT_EQ(Run->Platform.Presented, presented + 1);

    Run->Key(VK::F3);
    draw.RefreshOverlays();
    EXPECT_EQ(Run->Platform.Presented, presented + 2);
    const int withSound = CoveredPixels();
    Run->Platform.Advance(1000);
    draw.RefreshOverlays();
    EXPECT_EQ(Run->Platform.Presented, presented + 3);
    EXPECT_LT(CoveredPixels(), withSound);

    // Resumed, the next tick's frame shows no banner.
    Run->Key(VK::Menu);
    Run->Tick();
    EXPECT_EQ(CoveredPixels(), 0);
    // Nor does the first present after the banners went; the next says again.
    EXPECT_FALSE(Run->Platform.LastHinted);
    Run->Tick();
    EXPECT_TRUE(Run->Platform.LastHinted);
}

} // namespace
