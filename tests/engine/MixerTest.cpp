// Tests of the sound mixer: overlapping clips, resampling, limiting, clip ends and stopping.
#include "engine/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

// The peak of the game's loudest clips: 0.85 of full scale.
constexpr int LoudestClip = 27852;
// Samples at least this loud (3/4 of full scale) that repeat make a flat top.
constexpr int TopQuarter = 24576;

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

// A 16-bit sine of the given peak and frequency at the game's rate, count samples long.
TWave Sine16(int peak, double hz, size_t count) {
    std::vector<int16_t> samples;
    for (size_t i = 0; i < count; ++i)
        samples.push_back(
            int16_t(std::lround(peak * std::sin(2 * std::numbers::pi * hz * double(i) / 11025))));
    return Clip16(samples);
}

// A 16-bit clip of white noise from -peak to peak, the same every run.
TWave Noise16(int peak, size_t count) {
    std::vector<int16_t> samples;
    uint32_t state = 12345;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        samples.push_back(int16_t(int64_t(state >> 16) * (2 * peak + 1) / 65536 - peak));
    }
    return Clip16(samples);
}

// Appends the first channel of interleaved frames to mono.
void Append(std::vector<int16_t>& mono, const std::vector<int16_t>& frames, int channels) {
    for (size_t i = 0; i < frames.size(); i += size_t(channels))
        mono.push_back(frames[i]);
}

// The unlimited sum, frame by frame at the device rate, of copies of the clip started the given
// numbers of frames after one another, each read at the mixer's 32.32 fixed-point steps with
// linear interpolation between samples.
std::vector<double> Reference(const TWave& w, const std::vector<int>& gaps, size_t frames,
                              int deviceRate) {
    std::vector<double> sum(frames, 0.0);
    const size_t count = w.SampleCount();
    const uint64_t step = (uint64_t(w.SampleRate) << 32) / uint64_t(deviceRate);
    size_t start = 0;
    for (int gap : gaps) {
        for (size_t i = start; i < frames; ++i) {
            const uint64_t position = uint64_t(i - start) * step;
            const size_t index = size_t(position >> 32);
            if (index >= count)
                break;
            const double s0 = w.Sample(index), frac = double(position & 0xFFFFFFFFu) / 0x1p32;
            const double s1 = index + 1 < count ? w.Sample(index + 1) : s0;
            sum[i] += s0 + (s1 - s0) * frac;
        }
        start += size_t(gap);
    }
    return sum;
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

// Silent only once nothing plays and the limiter has recovered: a device resting from then on
// loses nothing, and the next clip starts at full gain as on a mixer that never stopped.
TEST(Mixer, SilentOnlyOnceNothingPlaysAndTheGainIsBack) {
    TMixer mixer;
    EXPECT_TRUE(mixer.Silent());
    TWave quiet = Constant16(1000, 50);
    mixer.Play(quiet);
    EXPECT_FALSE(mixer.Silent()) << "a clip playing";
    MixFrames(mixer, 100, 11025, 1);
    EXPECT_TRUE(mixer.Silent()) << "the clip played out";

    // A pile-up takes the gain down; it comes back over silence, in its own time.
    TWave loud = Constant16(30000, 20);
    for (int i = 0; i < 4; ++i)
        mixer.Play(loud);
    MixFrames(mixer, 40, 11025, 1);
    EXPECT_EQ(mixer.Playing(), 0);
    EXPECT_FALSE(mixer.Silent()) << "the gain still recovering";
    int frames = 0;
    while (!mixer.Silent() && frames < 11025) {
        MixFrames(mixer, 64, 11025, 1);
        frames += 64;
    }
    EXPECT_TRUE(mixer.Silent());
    mixer.Play(quiet);
    for (int16_t s : MixFrames(mixer, 20, 11025, 1))
        ASSERT_EQ(s, 1000) << "the next clip at full gain";
}

struct TPileUpCase {
    bool Noise; // full-scale white noise, or else a full-scale sine
    int Copies;
    int Stagger; // device frames between one copy's start and the next
    int DeviceRate;
    int Channels;
};

class MixerLimiting : public testing::TestWithParam<TPileUpCase> {};

// However many loud clips overlap, the sum is brought down smoothly: it keeps the sign of the
// true sum (nothing wraps round), stays as loud as a loud clip alone, and never sits flat at the
// top.
TEST_P(MixerLimiting, PileUpIsLimitedWithoutFlatTops) {
    const TPileUpCase& c = GetParam();
    TWave w = c.Noise ? Noise16(32767, 2205) : Sine16(32767, 441, 2205);
    TMixer mixer;
    std::vector<int16_t> out;
    for (int k = 0; k < c.Copies || mixer.Playing() > 0;) {
        if (k < c.Copies) {
            mixer.Play(w);
            ++k;
        }
        const int frames = k < c.Copies ? c.Stagger : 1024;
        if (frames > 0)
            Append(out, MixFrames(mixer, frames, c.DeviceRate, c.Channels), c.Channels);
    }
    const std::vector<double> sum =
        Reference(w, std::vector<int>(size_t(c.Copies), c.Stagger), out.size(), c.DeviceRate);
    int peak = 0, run = 1, longestFlat = 1;
    for (size_t i = 0; i < out.size(); ++i) {
        peak = std::max(peak, std::abs(int(out[i])));
        if (std::abs(sum[i]) > 2000) {
            ASSERT_EQ(out[i] > 0, sum[i] > 0) << "frame " << i;
        }
        run = i > 0 && out[i] == out[i - 1] && std::abs(int(out[i])) >= TopQuarter ? run + 1 : 1;
        longestFlat = std::max(longestFlat, run);
    }
    EXPECT_LT(longestFlat, 3);
    EXPECT_GE(peak, LoudestClip);
}

INSTANTIATE_TEST_SUITE_P(PileUps, MixerLimiting,
                         testing::Values(TPileUpCase{false, 2, 0, 44100, 2},
                                         TPileUpCase{false, 64, 0, 44100, 2},
                                         TPileUpCase{false, 64, 37, 48000, 2},
                                         TPileUpCase{true, 64, 0, 11025, 1},
                                         TPileUpCase{true, 64, 101, 44100, 1}));

struct TLoneCase {
    int DeviceRate;
    int Channels;
    bool AfterPileUp; // started after a pile-up has ended and the sound has been quiet a while
};

class MixerLoneClip : public testing::TestWithParam<TLoneCase> {};

// A clip as loud as the game's loudest plays at its own level and shape, to within rounding.
TEST_P(MixerLoneClip, SoundsAsItsOwnSamples) {
    const TLoneCase& c = GetParam();
    TWave loud = Sine16(32767, 441, 2205), lone = Sine16(LoudestClip, 350, 3000);
    TMixer mixer;
    if (c.AfterPileUp) {
        std::vector<TWave> clips(64, loud);
        for (const TWave& w : clips)
            mixer.Play(w);
        for (int done = 0; done < c.DeviceRate * 3 / 2; done += 1024)
            MixFrames(mixer, 1024, c.DeviceRate, c.Channels);
        ASSERT_EQ(mixer.Playing(), 0);
    }
    mixer.Play(lone);
    std::vector<int16_t> out;
    Append(out, MixFrames(mixer, c.DeviceRate, c.DeviceRate, c.Channels), c.Channels);
    const std::vector<double> own = Reference(lone, {0}, out.size(), c.DeviceRate);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], own[i], 1.0) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Lone, MixerLoneClip,
                         testing::Values(TLoneCase{11025, 1, false}, TLoneCase{44100, 2, false},
                                         TLoneCase{48000, 2, true}));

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
    // One call much longer than the mixer's internal pass must give the same samples. The two
    // copies are loud enough to be limited, so the limiter too carries over from call to call.
    TWave w = Sine16(20000, 96, 3000);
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
