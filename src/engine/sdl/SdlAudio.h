// The sound device through SDL: an audio callback that pulls mixed samples from the mixer, and
// a device that rests while nothing plays.
#pragma once

#include <SDL.h>

#include <cstdint>

class TMixer;

// When the sound device may rest: while the mixer has nothing to play, at once when the game
// is waiting for events (paused, in the background), after a second of it in play. On the
// game's millisecond clock and free of any device, so that tests can run it.
class TSoundRest {
public:
    static constexpr uint64_t QuietMs = 1000;
    // Whether the device should rest now. silent: the mixer is silent (TMixer::Silent);
    // waiting: no tick runs.
    bool Decide(uint64_t nowMs, bool silent, bool waiting);
    // A clip was started: the quiet counts again from its end.
    void Woken() { FQuiet = false; }

private:
    bool FQuiet = false;
    uint64_t FQuietSince = 0;
};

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

    // Lets the device rest when TSoundRest says so; called on the game's thread once a frame and
    // while it waits for events. waiting: no tick runs.
    void Update(uint64_t nowMs, bool waiting);
    // A clip was started: a resting device plays again at once, from where it stopped.
    void Wake();
    bool Resting() const { return FResting; }

private:
    static void SDLCALL Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID FDevice = 0;
    TMixer* FMixer = nullptr;
    int FRate = 0;
    int FChannels = 0;
    TSoundRest FRest;
    bool FResting = false;
};
