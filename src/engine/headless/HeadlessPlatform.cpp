// The headless platform.
#include "engine/headless/HeadlessPlatform.h"

THeadlessPlatform::THeadlessPlatform() {}

void THeadlessPlatform::PushKey(int vk, bool repeat) {
    TEvent event;
    event.Kind = TEvent::KeyDown;
    event.Key = vk;
    event.Repeat = repeat;
    event.Shift = HeldKeys.count(0x10) != 0;
    Events.push_back(event);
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
    Now += uint64_t(timeoutMs > 0 ? timeoutMs : 0);
    return false;
}

void THeadlessPlatform::OpenWindow(const std::string& caption, int width, int height) {
    WindowOpen = true;
    WindowCaption = caption;
    LastFrame = TSurface(width, height);
}

void THeadlessPlatform::Present(const TSurface& frame) {
    LastFrame.Width = frame.Width;
    LastFrame.Height = frame.Height;
    LastFrame.Pixels = frame.Pixels;
    ++Presented;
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
    (void)mixer;
    return AudioAvailable;
}

void THeadlessPlatform::SoundStarted(const std::string& list, const std::string& item) {
    Sounds.push_back(list + "/" + item);
}

void THeadlessPlatform::ShowMessageBox(const std::string& caption, const std::string& text) {
    BoxCaptions.push_back(caption);
    Boxes.push_back(text);
}
