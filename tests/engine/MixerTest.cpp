// Tests of the sound mixer: overlapping clips, resampling, saturation, clip ends and stopping.
#include "engine/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A 16-bit clip at the game's rate holding the given samples.
TWave Clip16(const std::vector<int16_t>& samples, int rate = 11025) {
    TWave w;
    w.SampleRate = rate;
    w.Bits = 16;
    for (int16_t s : samples) {
        w.Data.push_back(uint8_t(uint16_t(s) & 0xFF));
        w.Data.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return w;
}

// A 16-bit clip of count samples all equal to value.
TWave Constant16(int16_t value, size_t count) {
    return Clip16(std::vector<int16_t>(count, value));
}

// An 8-bit clip (unsigned bytes around 128) of count samples all equal to byte.
TWave Constant8(uint8_t byte, size_t count) {
    TWave w;
    w.Bits = 8;
    w.Data.assign(count, byte);
    return w;
}

// Mixes frames frames and returns them interleaved.
std::vector<int16_t> MixFrames(TMixer& mixer, int frames, int rate = 44100, int channels = 2) {
    std::vector<int16_t> out(size_t(frames) * size_t(channels), int16_t(0x5A5A));
    mixer.Mix(out.data(), frames, rate, channels);
    return out;
}

} // namespace

TEST(Mixer, SilentWithNothingPlaying) {
    TMixer mixer;
    // The buffer starts filled with garbage: the mixer must clear it.
    for (int16_t s : MixFrames(mixer, 300))
        ASSERT_EQ(s, 0);
    EXPECT_EQ(mixer.Playing(), 0);
}

TEST(Mixer, ClipsStartedTogetherAreSummedOnEveryChannel) {
    TMixer mixer;
    TWave a = Constant16(1000, 100), b = Constant16(-3000, 100);
    mixer.Play(a);
    mixer.Play(b);
    EXPECT_EQ(mixer.Playing(), 2);
    std::vector<int16_t> out = MixFrames(mixer, 40, 44100, 2);
    for (int16_t s : out)
        ASSERT_EQ(s, -2000);
}

TEST(Mixer, SameClipTwiceOverlapsWithItself) {
    TMixer mixer;
    TWave a = Constant16(1200, 50);
    mixer.Play(a);
    mixer.Play(a);
    std::vector<int16_t> out = MixFrames(mixer, 10, 11025, 1);
    for (int16_t s : out)
        ASSERT_EQ(s, 2400);
}

TEST(Mixer, FinishedClipIsRemovedAndTheOtherPlaysOn) {
    TMixer mixer;
    TWave shortClip = Constant16(1000, 10), longClip = Constant16(500, 30);
    mixer.Play(shortClip);
    mixer.Play(longClip);
    // Device at the clips' own rate: one frame per sample.
    std::vector<int16_t> out = MixFrames(mixer, 40, 11025, 1);
    for (int i = 0; i < 40; ++i) {
        int expected = (i < 10 ? 1000 : 0) + (i < 30 ? 500 : 0);
        ASSERT_EQ(out[size_t(i)], expected) << "frame " << i;
    }
    EXPECT_EQ(mixer.Playing(), 0);
}

TEST(Mixer, ClipEndsAcrossCallsAreRemoved) {
    TMixer mixer;
    TWave shortClip = Constant16(700, 5), longClip = Constant16(700, 500);
    mixer.Play(shortClip);
    mixer.Play(longClip);
    MixFrames(mixer, 3, 11025, 1);
    EXPECT_EQ(mixer.Playing(), 2);
    MixFrames(mixer, 3, 11025, 1);
    EXPECT_EQ(mixer.Playing(), 1);
}

struct TSaturationCase {
    int16_t A, B;
    int16_t Expected;
};

class MixerSaturation : public testing::TestWithParam<TSaturationCase> {};

TEST_P(MixerSaturation, SumIsClampedNotWrapped) {
    const TSaturationCase& c = GetParam();
    TMixer mixer;
    TWave a = Constant16(c.A, 20), b = Constant16(c.B, 20);
    mixer.Play(a);
    mixer.Play(b);
    for (int16_t s : MixFrames(mixer, 20, 11025, 2))
        ASSERT_EQ(s, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sums, MixerSaturation,
    testing::Values(TSaturationCase{30000, 30000, 32767}, TSaturationCase{-30000, -30000, -32768},
                    TSaturationCase{32767, 1, 32767}, TSaturationCase{-32768, -1, -32768},
                    TSaturationCase{20000, 12767, 32767}, TSaturationCase{30000, -30000, 0}));

TEST(Mixer, ManyLoudClipsStaySaturated) {
    // Eight full-scale clips would wrap an int16 sum many times over.
    TMixer mixer;
    std::vector<TWave> clips(8, Constant16(30000, 50));
    for (const TWave& w : clips)
        mixer.Play(w);
    for (int16_t s : MixFrames(mixer, 50, 11025, 1))
        ASSERT_EQ(s, 32767);
}

struct TResampleCase {
    int Bits;
    int DeviceRate;
    size_t Samples;
};

class MixerResampling : public testing::TestWithParam<TResampleCase> {};

// A clip plays for its own duration at any device rate: count the frames it sounds in.
TEST_P(MixerResampling, ClipLastsItsDurationAtTheDeviceRate) {
    const TResampleCase& c = GetParam();
    TWave w = c.Bits == 8 ? Constant8(200, c.Samples) : Constant16(18432, c.Samples);
    TMixer mixer;
    mixer.Play(w);
    const double expected = double(c.Samples) * c.DeviceRate / 11025.0;
    const int room = int(expected) + 500;
    // Mixed in uneven pieces, so that positions must carry over from call to call.
    std::vector<int16_t> out;
    for (int piece = 0; int(out.size()) < room; piece = (piece + 1) % 3) {
        std::vector<int16_t> part = MixFrames(mixer, 97 + 150 * piece, c.DeviceRate, 1);
        out.insert(out.end(), part.begin(), part.end());
    }
    size_t sounding = 0;
    while (sounding < out.size() && out[sounding] != 0)
        ++sounding;
    for (size_t i = 0; i < sounding; ++i)
        ASSERT_EQ(out[i], 18432) << "frame " << i; // 8-bit 200 is (200 - 128) * 256
    for (size_t i = sounding; i < out.size(); ++i)
        ASSERT_EQ(out[i], 0) << "frame " << i;
    EXPECT_NEAR(double(sounding), expected, 1.0);
    EXPECT_EQ(mixer.Playing(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, MixerResampling,
    testing::Values(TResampleCase{16, 11025, 1000}, TResampleCase{16, 22050, 1000},
                    TResampleCase{8, 44100, 1000}, TResampleCase{16, 44100, 11025},
                    TResampleCase{8, 48000, 2205}, TResampleCase{16, 48000, 777},
                    TResampleCase{16, 8000, 1103}));

TEST(Mixer, UpsamplingInterpolatesBetweenSamples) {
    TMixer mixer;
    TWave w = Clip16({0, 4000, -4000});
    mixer.Play(w);
    // Four device frames per source sample; the last sample is held to the clip's end.
    std::vector<int16_t> out = MixFrames(mixer, 14, 44100, 1);
    const std::vector<int16_t> expected = {0,     1000,  2000,  3000,  4000,  2000, 0,
                                           -2000, -4000, -4000, -4000, -4000, 0,    0};
    EXPECT_EQ(out, expected);
}

TEST(Mixer, DownsamplingFollowsTheClip) {
    // A ramp of one step per sample, read at half the rate, steps by two.
    std::vector<int16_t> ramp;
    for (int i = 0; i < 100; ++i)
        ramp.push_back(int16_t(i * 10));
    TWave w = Clip16(ramp, 22050);
    TMixer mixer;
    mixer.Play(w);
    std::vector<int16_t> out = MixFrames(mixer, 50, 11025, 1);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(out[size_t(i)], i * 20) << "frame " << i;
    EXPECT_EQ(mixer.Playing(), 0);
}

TEST(Mixer, LongMixCallMatchesManySmallOnes) {
    // One call much longer than the mixer's internal pass must give the same samples.
    std::vector<int16_t> wave;
    for (int i = 0; i < 3000; ++i)
        wave.push_back(int16_t(std::lround(12000.0 * std::sin(i * 0.05))));
    TWave w = Clip16(wave);
    TMixer one, many;
    one.Play(w);
    one.Play(w);
    many.Play(w);
    many.Play(w);
    std::vector<int16_t> whole = MixFrames(one, 5000, 48000, 2);
    std::vector<int16_t> pieces;
    for (int done = 0; done < 5000; done += 7) {
        std::vector<int16_t> part = MixFrames(many, std::min(7, 5000 - done), 48000, 2);
        pieces.insert(pieces.end(), part.begin(), part.end());
    }
    EXPECT_EQ(whole, pieces);
}

TEST(Mixer, StopAllSilencesEveryClip) {
    TMixer mixer;
    TWave a = Constant16(1000, 5000), b = Constant16(2000, 5000);
    mixer.Play(a);
    mixer.Play(b);
    MixFrames(mixer, 10);
    mixer.StopAll();
    EXPECT_EQ(mixer.Playing(), 0);
    for (int16_t s : MixFrames(mixer, 100))
        ASSERT_EQ(s, 0);
    // The mixer still plays what is started afterwards.
    mixer.Play(a);
    for (int16_t s : MixFrames(mixer, 10))
        ASSERT_EQ(s, 1000);
}

TEST(Mixer, EmptyClipPlaysNothing) {
    TMixer mixer;
    TWave empty;
    mixer.Play(empty);
    EXPECT_EQ(mixer.Playing(), 0);
    for (int16_t s : MixFrames(mixer, 10))
        ASSERT_EQ(s, 0);
}
