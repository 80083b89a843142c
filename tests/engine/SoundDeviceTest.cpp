// The sound device: with none, the game plays on silent, and the clips it starts never pile up
// in a mixer that nobody drains; the start of each is still told. A real device rests while
// nothing plays and plays again at once for the next clip.
#include "engine/Sound.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// A clip of the given length at the game's rate.
TWave Clip(int samples) {
    TWave wave;
    wave.SampleRate = 11025;
    wave.Bits = 16;
    for (int i = 0; i < samples; ++i)
        wave.Data.insert(wave.Data.end(), {0x10, 0x20});
    return wave;
}

TEST(SoundDevice, WithoutADeviceClipsAreToldButNotMixed) {
    TWave wave = Clip(2000);
    for (bool available : {true, false}) {
        THeadlessPlatform platform;
        platform.AudioAvailable = available;
        TDXSound sound(platform);
        EXPECT_EQ(sound.Initialize(), available);
        for (int i = 0; i < 3; ++i)
            sound.Play(wave, "DXWaveList", "Crash");
        EXPECT_EQ(sound.Mixer.Playing(), available ? 3 : 0) << available;
        EXPECT_EQ(platform.Sounds.size(), 3u) << available;
    }
}

// The device rests after a second of silence in play, at once while the game waits, never while
// something plays; a clip started counts the quiet again from its end.
TEST(SoundRest, RestsAfterASecondOfSilenceOrAtOnceWhileWaiting) {
    struct TStep {
        uint64_t Ms;
        bool Silent, Waiting, Rest;
    };
    const struct {
        const char* What;
        std::vector<TStep> Steps;
    } cases[] = {
        {"playing",
         {{0, false, false, false}, {5000, false, false, false}, {9000, false, true, false}}},
        {"a second of silence in play",
         {{100, true, false, false}, {1099, true, false, false}, {1100, true, false, true}}},
        {"silence while waiting", {{100, true, true, true}}},
        {"silence broken by a clip",
         {{0, true, false, false},
          {900, false, false, false},
          {1500, true, false, false},
          {2500, true, false, true}}},
    };
    for (const auto& c : cases) {
        TSoundRest rest;
        for (const TStep& step : c.Steps)
            EXPECT_EQ(rest.Decide(step.Ms, step.Silent, step.Waiting), step.Rest)
                << c.What << " at " << step.Ms << " ms";
    }
    TSoundRest rest;
    EXPECT_FALSE(rest.Decide(0, true, false));
    rest.Woken(); // a clip started and ended between two frames
    EXPECT_FALSE(rest.Decide(1500, true, false)) << "the quiet counts from the clip";
    EXPECT_TRUE(rest.Decide(2500, true, false));
}

// SDL's dummy sound driver pulls the mix in real time, as a sound card does.
class SdlSoundDevice : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_TRUE(Audio.Open(Mixer));
    }
    void TearDown() override {
        Audio.Close();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Whether the mixer plays out what it holds within the time given.
    bool PlaysOutWithin(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (Mixer.Playing() > 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Mixer.Playing() == 0;
    }
    TMixer Mixer;
    TSdlAudio Audio;
};

// A resting device pulls nothing: a clip put in the mixer behind its back stays there until the
// device is woken, and then plays out as at any other time. Closing a resting device ends it.
TEST_F(SdlSoundDevice, RestsWhileSilentAndPlaysOnWhenWoken) {
    const TWave clip = Clip(441); // 40 ms
    Mixer.Play(clip);
    Audio.Update(0, true);
    EXPECT_FALSE(Audio.Resting()) << "a clip playing";
    ASSERT_TRUE(PlaysOutWithin(2000));
    Audio.Update(10, false);
    EXPECT_FALSE(Audio.Resting()) << "silent in play for less than a second";
    Audio.Update(10 + TSoundRest::QuietMs, false);
    ASSERT_TRUE(Audio.Resting());

    Mixer.Play(clip);
    EXPECT_FALSE(PlaysOutWithin(300)) << "the resting device pulled the mix";
    Audio.Wake();
    EXPECT_FALSE(Audio.Resting());
    EXPECT_TRUE(PlaysOutWithin(2000)) << "woken, the device plays the clip";

    Audio.Update(5000, true);
    ASSERT_TRUE(Audio.Resting()) << "silent while the game waits";
    Audio.Close();
    EXPECT_FALSE(Audio.IsOpen());
}

} // namespace
