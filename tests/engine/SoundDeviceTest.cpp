// The sound device: with none, the game plays on silent, and the clips it starts never pile up
// in a mixer that nobody drains; the start of each is still told.
#include "engine/Sound.h"
#include "engine/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace {

TEST(SoundDevice, WithoutADeviceClipsAreToldButNotMixed) {
    TWave wave;
    wave.SampleRate = 11025;
    wave.Bits = 16;
    for (int i = 0; i < 2000; ++i)
        wave.Data.insert(wave.Data.end(), {0x10, 0x20});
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

} // namespace
