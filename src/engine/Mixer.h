// The sound mixer: any number of clips playing at once, resampled to the device. The game
// thread starts clips; the audio device pulls mixed samples from its own thread.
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
    // Mixes the next frames into out (interleaved signed 16-bit, channels per frame).
    void Mix(int16_t* out, int frames, int deviceRate, int channels);
    int Playing() const;
    void StopAll();

private:
    struct TVoice {
        const TWave* Wave;
        uint64_t Position; // in source samples, 32.32 fixed point
    };
    static bool MixVoice(TVoice& voice, int32_t* sum, int frames, int deviceRate);
    mutable std::mutex FLock;
    std::vector<TVoice> FVoices;
};
