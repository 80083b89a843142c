// A platform that hands every call to another: the base of the recording and playback
// platforms, which change a few calls and keep the rest.
#pragma once

#include "engine/Platform.h"

class TForwardingPlatform : public TPlatform {
public:
    explicit TForwardingPlatform(TPlatform& inner) : Inner(inner) {}

    uint64_t Milliseconds() override { return Inner.Milliseconds(); }
    bool PollEvent(TEvent& event) override { return Inner.PollEvent(event); }
    bool WaitEvent(TEvent& event, int timeoutMs) override {
        return Inner.WaitEvent(event, timeoutMs);
    }
    void OpenWindow(const std::string& caption, int width, int height) override {
        Inner.OpenWindow(caption, width, height);
    }
    void CloseWindow() override { Inner.CloseWindow(); }
    void Present(const TSurface& frame, const std::vector<TBox>* changed) override {
        Inner.Present(frame, changed);
    }
    int TicksDue() override { return Inner.TicksDue(); }
    void SetCursorVisible(bool visible) override { Inner.SetCursorVisible(visible); }
    void SetMouseCaptured(bool captured) override { Inner.SetMouseCaptured(captured); }
    void ShowSplash(const TPicture& picture, int x, int y) override {
        Inner.ShowSplash(picture, x, y);
    }
    void HideSplash() override { Inner.HideSplash(); }
    bool KeyHeld(int vk) override { return Inner.KeyHeld(vk); }
    TJoystickState Joystick() override { return Inner.Joystick(); }
    TMouseState Mouse() override { return Inner.Mouse(); }
    uint64_t ScriptedStates() override { return Inner.ScriptedStates(); }
    bool OpenAudio(TMixer& mixer) override { return Inner.OpenAudio(mixer); }
    void CloseAudio() override { Inner.CloseAudio(); }
    void SoundStarted(const std::string& list, const std::string& item) override {
        Inner.SoundStarted(list, item);
    }
    void ShowMessageBox(const std::string& caption, const std::string& text) override {
        Inner.ShowMessageBox(caption, text);
    }
    std::string ExecutablePath() override { return Inner.ExecutablePath(); }
    TFileSystem& Files() override { return Inner.Files(); }

protected:
    TPlatform& Inner;
};
