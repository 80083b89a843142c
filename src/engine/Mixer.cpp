// The sound mixer: overlapping clips resampled to the device rate and summed with saturation.
#include "engine/Mixer.h"

#include <algorithm>

namespace {

// Frames mixed per pass into a stack buffer, so that Mix never allocates.
constexpr int MixChunk = 256;
// Voices reserved up front; more still play, at the cost of one allocation in Play.
constexpr size_t VoiceReserve = 64;

int16_t Saturate(int32_t v) {
    return int16_t(std::clamp(v, int32_t(-32768), int32_t(32767)));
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

void TMixer::StopAll() {
    std::lock_guard<std::mutex> lock(FLock);
    FVoices.clear();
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
    for (int done = 0; done < frames && !FVoices.empty();) {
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
            std::fill(frame, frame + channels, Saturate(sum[i]));
        done += n;
    }
}
