// The SDL audio device: opening it, its callback into the mixer, its rest, closing it.
#include "engine/sdl/SdlAudio.h"

#include "engine/Mixer.h"

#include <cstring>

bool TSoundRest::Decide(uint64_t nowMs, bool silent, bool waiting) {
    if (!silent) {
        FQuiet = false;
        return false;
    }
    if (!FQuiet) {
        FQuiet = true;
        FQuietSince = nowMs;
    }
    return waiting || nowMs - FQuietSince >= QuietMs;
}

bool TSdlAudio::Open(TMixer& mixer) {
    Close();
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024; // about 23 ms: short enough for effects, long enough not to stutter
    want.callback = &TSdlAudio::Callback;
    want.userdata = this;
    FMixer = &mixer;
    FDevice =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (FDevice == 0 || have.channels == 0 || have.freq <= 0) {
        Close();
        return false;
    }
    FRate = have.freq;
    FChannels = have.channels;
    SDL_PauseAudioDevice(FDevice, 0);
    return true;
}

void TSdlAudio::Close() {
    // A resting device's thread waits for the lock: it must have it to end.
    Wake();
    // Closing waits for a callback that is running, so the mixer is left alone afterwards.
    if (FDevice != 0)
        SDL_CloseAudioDevice(FDevice);
    FDevice = 0;
    FMixer = nullptr;
    FRest = TSoundRest();
}

void TSdlAudio::Update(uint64_t nowMs, bool waiting) {
    if (FDevice == 0 || FResting || !FRest.Decide(nowMs, FMixer->Silent(), waiting))
        return;
    // SDL 2's paused device would go on running its thread to write silence. Held locked, the
    // thread waits for the lock before its next callback and takes no time at all; what the
    // device played last was silence, so nothing clicks when it stops or starts again. Clips
    // are only started on this thread, so nothing can start between the test and the lock.
    SDL_LockAudioDevice(FDevice);
    FResting = true;
}

void TSdlAudio::Wake() {
    FRest.Woken();
    if (!FResting)
        return;
    FResting = false;
    SDL_UnlockAudioDevice(FDevice);
}

// Runs on SDL's audio thread.
void SDLCALL TSdlAudio::Callback(void* self, Uint8* stream, int length) {
    TSdlAudio& audio = *static_cast<TSdlAudio*>(self);
    const int frameBytes = int(sizeof(int16_t)) * audio.FChannels;
    if (!audio.FMixer || frameBytes <= 0) {
        std::memset(stream, 0, size_t(length));
        return;
    }
    audio.FMixer->Mix(reinterpret_cast<int16_t*>(stream), length / frameBytes, audio.FRate,
                      audio.FChannels);
}
