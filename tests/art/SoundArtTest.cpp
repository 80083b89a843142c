// Tests of the built-in sound clips: format, length, level, quiet edges and determinism.
#include "art/Art.h"
#include "engine/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct TClipCase {
    const char* List;
    const char* Name;
    int Bits;
    double Seconds;
};

const TClipCase ClipCases[] = {
    {"DXWaveList", "Crash", 16, 1.09},  {"DXWaveList", "Tick", 8, 0.03},
    {"DXGunWave", "Shoot001", 8, 0.16}, {"DXGunWave", "Shoot002", 8, 0.29},
    {"DXGunWave", "Shoot003", 8, 1.59}, {"DXGunWave", "Shoot004", 8, 0.35},
};

// The clip of that name in the list, or an empty wave when the list lacks it.
TWave FindClip(const std::vector<TArtSound>& sounds, const std::string& name) {
    for (const TArtSound& s : sounds)
        if (s.Name == name)
            return s.Wave;
    return {};
}

int Peak(const TWave& w, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to && i < w.SampleCount(); ++i)
        peak = std::max(peak, std::abs(w.Sample(i)));
    return peak;
}

double Rms(const TWave& w, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(w.Sample(i)) * w.Sample(i);
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

size_t Ms(double ms) {
    return size_t(ms * 11025 / 1000);
}

class SoundClip : public testing::TestWithParam<TClipCase> {};

TEST_P(SoundClip, HasTheGamesFormatAndLength) {
    const TClipCase& c = GetParam();
    TWave w = FindClip(Art::Sounds(c.List), c.Name);
    ASSERT_FALSE(w.Data.empty()) << c.Name << " missing from " << c.List;
    EXPECT_EQ(w.SampleRate, 11025);
    EXPECT_EQ(w.Channels, 1);
    EXPECT_EQ(w.Bits, c.Bits);
    if (c.Bits == 16) {
        EXPECT_EQ(w.Data.size() % 2, 0u);
    }
    EXPECT_NEAR(w.Seconds(), c.Seconds, 0.004);
}

TEST_P(SoundClip, IsAudibleButNeverReachesFullScale) {
    const TClipCase& c = GetParam();
    TWave w = FindClip(Art::Sounds(c.List), c.Name);
    ASSERT_FALSE(w.Data.empty());
    int peak = Peak(w, 0, w.SampleCount());
    EXPECT_GT(peak, 32768 / 2) << "too quiet to sit with the other clips";
    // Full scale is -32768 / 32767 (0 / 255 for 8-bit); stay clear of it, below what the
    // mixer's limiter leaves untouched, so a clip alone plays exactly as it is made.
    EXPECT_LE(peak, TMixer::LimiterThreshold);
    // No offset: the clip swings around silence, not around some other level.
    double mean = 0;
    for (size_t i = 0; i < w.SampleCount(); ++i)
        mean += w.Sample(i);
    mean /= double(w.SampleCount());
    EXPECT_LT(std::abs(mean), 32768 * 0.03);
}

TEST_P(SoundClip, StartsAndEndsQuietly) {
    const TClipCase& c = GetParam();
    TWave w = FindClip(Art::Sounds(c.List), c.Name);
    ASSERT_GT(w.SampleCount(), Ms(10));
    size_t n = w.SampleCount();
    // Starting or stopping away from silence would click: both ends sit at (nearly) zero.
    int lsb = c.Bits == 8 ? 256 : 1;
    EXPECT_LE(std::abs(w.Sample(0)), lsb);
    EXPECT_LE(std::abs(w.Sample(n - 1)), lsb);
    // The fades keep the first moment and the last millisecond well below the peak.
    int peak = Peak(w, 0, n);
    EXPECT_LT(Peak(w, 0, Ms(0.25)), peak / 4);
    EXPECT_LT(Peak(w, n - Ms(1), n), peak / 4);
}

TEST_P(SoundClip, IsTheSameEveryTime) {
    const TClipCase& c = GetParam();
    TWave a = FindClip(Art::Sounds(c.List), c.Name);
    TWave b = FindClip(Art::Sounds(c.List), c.Name);
    EXPECT_EQ(a.Data, b.Data);
}

INSTANTIATE_TEST_SUITE_P(AllClips, SoundClip, testing::ValuesIn(ClipCases),
                         [](const testing::TestParamInfo<TClipCase>& info) {
                             return std::string(info.param.Name);
                         });

TEST(SoundLists, HoldExactlyTheirClipsInOrder) {
    std::vector<std::string> general, guns;
    for (const TArtSound& s : Art::Sounds("DXWaveList"))
        general.push_back(s.Name);
    for (const TArtSound& s : Art::Sounds("DXGunWave"))
        guns.push_back(s.Name);
    EXPECT_EQ(general, (std::vector<std::string>{"Crash", "Tick"}));
    EXPECT_EQ(guns, (std::vector<std::string>{"Shoot001", "Shoot002", "Shoot003", "Shoot004"}));
    EXPECT_TRUE(Art::Sounds("DXImageList").empty());
    EXPECT_TRUE(Art::Sounds("dxwavelist").empty());
}

TEST(SoundShapes, CrashDecaysIntoItsTail) {
    TWave w = FindClip(Art::Sounds("DXWaveList"), "Crash");
    size_t n = w.SampleCount();
    ASSERT_GT(n, 1000u);
    double head = Rms(w, 0, n / 8), middle = Rms(w, n / 4, n / 2), tail = Rms(w, 3 * n / 4, n);
    EXPECT_GT(head, 2 * middle);
    EXPECT_GT(middle, 2 * tail);
    EXPECT_GT(tail, 0) << "the tail should still be heard, not cut off";
}

TEST(SoundShapes, TickIsBrightAndShort) {
    TWave w = FindClip(Art::Sounds("DXWaveList"), "Tick");
    size_t n = w.SampleCount();
    ASSERT_GT(n, 100u);
    // Most of its energy is in the first third.
    EXPECT_GT(Rms(w, 0, n / 3), 3 * Rms(w, 2 * n / 3, n));
    // Bright: the sign changes often (well above 1.5 kHz).
    int crossings = 0;
    for (size_t i = 1; i < n / 3; ++i)
        crossings += (w.Sample(i - 1) < 0) != (w.Sample(i) < 0);
    double hz = crossings / 2.0 / (double(n / 3) / 11025);
    EXPECT_GT(hz, 1500);
}

TEST(SoundShapes, GunThreeHoldsItsBeam) {
    // The heavy beam sustains: the middle of the clip is still loud, not a quick decay.
    TWave w = FindClip(Art::Sounds("DXGunWave"), "Shoot003");
    size_t n = w.SampleCount();
    ASSERT_GT(n, 1000u);
    double start = Rms(w, Ms(150), Ms(400));
    double middle = Rms(w, Ms(700), Ms(950));
    EXPECT_GT(middle, 0.6 * start);
    EXPECT_LT(Rms(w, n - Ms(60), n), 0.3 * middle);
}

} // namespace
