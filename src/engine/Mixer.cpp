// The sound mixer: overlapping clips resampled to the device rate, summed, and kept within 16
// bits by a soft limiter instead of being clipped.
#include "engine/Mixer.h"

#include <algorithm>
#include <cmath>

namespace {

// Frames mixed per pass into a stack buffer, so that Mix never allocates.
constexpr int MixChunk = 256;
// Voices reserved up front; more still play, at the cost of one allocation in Play.
constexpr size_t VoiceReserve = 64;

// The limiter. A sum up to the threshold passes unchanged while the gain is 1: the threshold
// sits just above 0.85 of full scale (27852), the loudest the clips are made, so a clip alone is
// never touched and the mix keeps unity gain. The headroom above it, about
// 1.4 dB up to full scale, is the knee's. The limiter does not look ahead, which would delay
// every sound: a loud sum lowers the gain at once, and the soft knee rounds what gets past
// before the gain has caught up.
constexpr double Threshold = TMixer::LimiterThreshold;
constexpr double Ceiling = 32767;
constexpr double KneeRange = Ceiling - Threshold;
// After a peak the gain holds, so that it does not ride the waveform of low notes within one
// cycle (5 ms is half a cycle of 100 Hz), then recovers towards 1 exponentially in decibels:
// quick enough that a pile-up does not duck the clips after it for long, slow enough that the
// gain's ripple adds well under 1% distortion to a held note.
constexpr double HoldSeconds = 0.005;
constexpr double RecoverySeconds = 0.080;
// The last step of the recovery, from 1 - GainSnap to 1, is a change of a few units at most.
constexpr double GainSnap = 1e-4;

// Unchanged up to the threshold; above it a tanh curve that leaves with slope 1 and bends
// smoothly towards the ceiling, which it only nears.
double Knee(double v) {
    const double a = std::fabs(v);
    if (a <= Threshold)
        return v;
    return std::copysign(Threshold + KneeRange * std::tanh((a - Threshold) / KneeRange), v);
}

} // namespace

TMixer::TMixer() {
    FVoices.reserve(VoiceReserve);
}

void TMixer::Play(const TWave& wave) {
    if (wave.SampleCount() == 0 || wave.SampleRate <= 0)
        return;
    std::lock_guard<std::mutex> lock(FLock);
    FVoices.push_back({&wave, 0});
}

int TMixer::Playing() const {
    std::lock_guard<std::mutex> lock(FLock);
    return int(FVoices.size());
}

bool TMixer::Silent() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FVoices.empty() && FGain == 1;
}

void TMixer::StopAll() {
    std::lock_guard<std::mutex> lock(FLock);
    FVoices.clear();
    FGain = 1;
    FHold = 0;
}

// Works out the limiter's timings in frames of the device; once per rate, not per call.
void TMixer::SetLimiterRate(int deviceRate) {
    if (deviceRate == FLimiterRate)
        return;
    FLimiterRate = deviceRate;
    FHoldFrames = int(std::lround(HoldSeconds * deviceRate));
    FRecovery = std::exp(-1.0 / (RecoverySeconds * deviceRate));
}

// One frame of the limiter: the sum in, the sample out. A sum that would go over the threshold
// at the present gain takes the gain down by half its excess in decibels, in this very frame; a
// few frames bring a pile-up of any size down to the threshold, and the knee rounds it meanwhile
// where an instant gain would cut the wave's front flat. Constant cost: a square root while the
// gain falls, a power while it recovers, a tanh in the knee.
int16_t TMixer::Limit(int32_t sum) {
    const double x = double(sum);
    const double level = std::fabs(x) * FGain;
    if (level > Threshold) {
        FGain *= std::sqrt(Threshold / level);
        FHold = FHoldFrames;
    } else if (FHold > 0) {
        --FHold;
    } else if (FGain < 1) {
        FGain = std::pow(FGain, FRecovery);
        if (FGain > 1 - GainSnap)
            FGain = 1;
    }
    if (FGain == 1 && level <= Threshold)
        return int16_t(sum);
    return int16_t(std::lround(Knee(x * FGain)));
}

// Adds the voice's next frames to sum, interpolating linearly between source samples; the
// last sample is held for the fraction after it. False when the clip has ended.
bool TMixer::MixVoice(TVoice& voice, int32_t* sum, int frames, int deviceRate) {
    const TWave& wave = *voice.Wave;
    const uint64_t count = wave.SampleCount();
    const uint64_t step = (uint64_t(wave.SampleRate) << 32) / uint64_t(deviceRate);
    for (int i = 0; i < frames; ++i) {
        const uint64_t index = voice.Position >> 32;
        if (index >= count)
            return false;
        const int64_t frac = int64_t(voice.Position & 0xFFFFFFFFu);
        const int s0 = wave.Sample(index);
        const int s1 = index + 1 < count ? wave.Sample(index + 1) : s0;
        sum[i] += s0 + int32_t((int64_t(s1 - s0) * frac) >> 32);
        voice.Position += step;
    }
    return (voice.Position >> 32) < count;
}

void TMixer::Mix(int16_t* out, int frames, int deviceRate, int channels) {
    if (frames <= 0 || channels <= 0)
        return;
    std::fill(out, out + size_t(frames) * size_t(channels), int16_t(0));
    if (deviceRate <= 0)
        return;
    std::lock_guard<std::mutex> lock(FLock);
    SetLimiterRate(deviceRate);
    // Silence still goes through the limiter while its gain recovers, so that the gain comes
    // back to 1 in its own time even when nothing follows a pile-up.
    for (int done = 0; done < frames && (!FVoices.empty() || FGain < 1);) {
        const int n = std::min(frames - done, MixChunk);
        int32_t sum[MixChunk] = {};
        for (size_t v = 0; v < FVoices.size();) {
            if (MixVoice(FVoices[v], sum, n, deviceRate)) {
                ++v;
            } else {
                // Order does not matter to a sum: the last voice takes the finished one's place.
                FVoices[v] = FVoices.back();
                FVoices.pop_back();
            }
        }
        int16_t* frame = out + size_t(done) * size_t(channels);
        for (int i = 0; i < n; ++i, frame += channels)
            std::fill(frame, frame + channels, Limit(sum[i]));
        done += n;
    }
}
