// The headless platform's sound: the mixer is drained as a sound card drains it, so clips end
// in virtual time, and the log of sounds started keeps only the latest, so a long run stays flat.
#include "GameFixture.h"

namespace {

TEST_F(GameFixture, HeadlessClipsEndAsTheVirtualClockPlaysThemOut) {
    TGameForm& game = Make();
    TMixer& mixer = game.DXSound.Mixer;
    mixer.StopAll();
    const TWave& crash = game.DXWaveList.Find("Crash").Wave;
    const uint64_t clipMs = crash.SampleCount() * 1000 / uint64_t(crash.SampleRate) + 1;
    game.PlaySound(game.DXWaveList, "Crash");
    game.PlaySound(game.DXWaveList, "Tick");
    EXPECT_EQ(mixer.Playing(), 2);
    Run->Platform.Advance(1);
    EXPECT_GE(mixer.Playing(), 1); // a millisecond in, the longer clip still plays
    for (uint64_t ms = 1; ms < clipMs; ms += 16)
        Run->Platform.Advance(16);
    EXPECT_EQ(mixer.Playing(), 0);
}

TEST_F(GameFixture, TheHeadlessSoundLogKeepsTheLatestAndTakingCountsFromTheStart) {
    TGameForm& game = Make();
    Run->TakeSounds();
    THeadlessPlatform& platform = Run->Platform;
    platform.SoundLogLimit = 10;
    const uint64_t before = platform.SoundsDropped + platform.Sounds.size();
    for (int i = 0; i < 5; ++i)
        game.PlaySound(game.DXWaveList, "Crash");
    EXPECT_EQ(Run->TakeSounds().size(), 5u); // taken as they come: all of them
    for (int i = 0; i < 100; ++i)
        game.PlaySound(game.DXWaveList, i == 99 ? "Tick" : "Crash");
    EXPECT_LE(platform.Sounds.size(), 2 * platform.SoundLogLimit);
    EXPECT_EQ(platform.SoundsDropped + platform.Sounds.size(), before + 105);
    // Not taken for a long while: the latest are still there, the last one last.
    std::vector<std::string> latest = Run->TakeSounds();
    EXPECT_GE(latest.size(), platform.SoundLogLimit);
    EXPECT_LE(latest.size(), 2 * platform.SoundLogLimit);
    EXPECT_EQ(latest.back(), "DXWaveList/Tick");
    EXPECT_TRUE(Run->TakeSounds().empty());
}

} // namespace
