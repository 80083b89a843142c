// The sound mixer: any number of clips playing at once, resampled to the device and kept within
// 16 bits by a soft limiter. The game thread starts clips; the audio device pulls mixed samples
// from its own thread.
#pragma once

#include "engine/Wave.h"

#include <cstdint>
#include <mutex>
#include <vector>

class TMixer {
public:
    TMixer();
    // Starts the clip from its beginning alongside every copy still playing. The clip must
    // outlive its playing (the lists keep their clips until exit).
    void Play(const TWave& wave);
    // Mixes the next frames into out (interleaved signed 16-bit, channels per frame). Sums up to
    // about 0.85 of full scale come out unchanged, so a clip alone sounds as it is; louder ones
    // are brought down by a smooth limiter, never clipped.
    void Mix(int16_t* out, int frames, int deviceRate, int channels);
    // The loudest sum that passes the limiter untouched: no clip is made louder.
    static constexpr int LimiterThreshold = 28000;
    int Playing() const;
    // True when nothing plays and the limiter's gain is back at 1: every frame mixed from now
    // on is silence until the next clip starts, which then starts as it would on a mixer that
    // had never stopped.
    bool Silent() const;
    // Silences every clip and lets the next ones start at full gain.
    void StopAll();

private:
    struct TVoice {
        const TWave* Wave;
        uint64_t Position; // in source samples, 32.32 fixed point
    };
    static bool MixVoice(TVoice& voice, int32_t* sum, int frames, int deviceRate);
    void SetLimiterRate(int deviceRate);
    int16_t Limit(int32_t sum);
    mutable std::mutex FLock;
    std::vector<TVoice> FVoices;
    // The limiter, one gain for every channel, carried from call to call.
    double FGain = 1;     // 0..1, applied to the sum
    int FHold = 0;        // frames left before the gain may recover
    int FLimiterRate = 0; // the device rate the two timings below were worked out for
    int FHoldFrames = 0;  // frames the gain holds after a peak
    double FRecovery = 1; // per-frame exponent taking the gain back towards 1
};
