// The sound device through SDL: an audio callback that pulls mixed samples from the mixer.
#pragma once

#include <SDL.h>

class TMixer;

// One open audio device playing the mixer's output, or none.
class TSdlAudio {
public:
    TSdlAudio() = default;
    ~TSdlAudio() { Close(); }
    TSdlAudio(const TSdlAudio&) = delete;
    TSdlAudio& operator=(const TSdlAudio&) = delete;

    // Opens the default device (signed 16-bit; 44100 Hz stereo or what the device prefers) and
    // starts it. False, and silence, when there is no device.
    bool Open(TMixer& mixer);
    void Close();
    bool IsOpen() const { return FDevice != 0; }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID FDevice = 0;
    TMixer* FMixer = nullptr;
    int FRate = 0;
    int FChannels = 0;
};
