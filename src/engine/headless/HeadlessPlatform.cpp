// The headless platform.
#include "engine/headless/HeadlessPlatform.h"

#include "engine/Mixer.h"

#include <algorithm>

THeadlessPlatform::THeadlessPlatform() {}

void THeadlessPlatform::Advance(uint64_t ms) {
    Now += ms;
    Drain(ms);
}

void THeadlessPlatform::Drain(uint64_t ms) {
    if (!FMixer || ms == 0)
        return;
    // The frames a device at DrainRate pulls in ms milliseconds, the fractions carried over.
    const uint64_t owed = FDrainRemainder + ms * uint64_t(DrainRate);
    uint64_t frames = owed / 1000;
    FDrainRemainder = owed % 1000;
    constexpr uint64_t Chunk = 1024;
    FDrained.resize(Chunk);
    while (frames > 0 && FMixer->Playing() > 0) {
        const uint64_t now = std::min(frames, Chunk);
        FMixer->Mix(FDrained.data(), int(now), DrainRate, 1);
        frames -= now;
    }
}

bool THeadlessPlatform::PollEvent(TEvent& event) {
    if (Events.empty())
        return false;
    event = Events.front();
    Events.pop_front();
    return true;
}

bool THeadlessPlatform::WaitEvent(TEvent& event, int timeoutMs) {
    if (PollEvent(event))
        return true;
    Advance(uint64_t(timeoutMs > 0 ? timeoutMs : 0));
    return false;
}

void THeadlessPlatform::OpenWindow(const std::string& caption, int width, int height) {
    WindowOpen = true;
    WindowCaption = caption;
    LastFrame = TSurface(width, height);
}

void THeadlessPlatform::Present(const TSurface& frame, const std::vector<TBox>* changed) {
    ++Presented;
    if (PresentTo)
        PresentTo->Present(frame, changed);
    if (!KeepFrames)
        return;
    LastHinted = changed != nullptr;
    if (changed)
        LastChanges = *changed;
    else
        LastChanges.clear();
    LastFrame.Width = frame.Width;
    LastFrame.Height = frame.Height;
    LastFrame.Pixels = frame.Pixels;
}

void THeadlessPlatform::ShowSplash(const TPicture& picture, int x, int y) {
    (void)picture;
    (void)x;
    (void)y;
    SplashShown = true;
}

TMouseState THeadlessPlatform::Mouse() {
    TMouseState state = MouseNow;
    MouseNow.DX = MouseNow.DY = 0;
    return state;
}

bool THeadlessPlatform::OpenAudio(TMixer& mixer) {
    if (!AudioAvailable)
        return false;
    FMixer = &mixer;
    FDrainRemainder = 0;
    return true;
}

void THeadlessPlatform::CloseAudio() {
    FMixer = nullptr;
}

void THeadlessPlatform::SoundStarted(const std::string& list, const std::string& item) {
    Sounds.push_back(list + "/" + item);
    if (Sounds.size() > 2 * SoundLogLimit) {
        const size_t old = Sounds.size() - SoundLogLimit;
        Sounds.erase(Sounds.begin(), Sounds.begin() + long(old));
        SoundsDropped += old;
    }
}

void THeadlessPlatform::ShowMessageBox(const std::string& caption, const std::string& text) {
    BoxCaptions.push_back(caption);
    Boxes.push_back(text);
}
