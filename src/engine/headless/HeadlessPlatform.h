// The headless twin of the platform, for tests and tools: a virtual millisecond clock, scripted
// events, keys and input states, the last presented frame, and records of the sounds started and
// the message boxes shown.
#pragma once

#include "engine/Platform.h"
#include "engine/headless/FaultyFileSystem.h"

#include <deque>
#include <set>
#include <string>
#include <vector>

class THeadlessPlatform : public TPlatform {
public:
    THeadlessPlatform();

    // The virtual clock; only Advance (and a wait for events) moves it. Once the game has opened
    // the audio, its mixer is drained as a device drains it, so that the clips started play out
    // in virtual time and end, as on a sound card.
    uint64_t Now = 0;
    void Advance(uint64_t ms);
    static constexpr int DrainRate = 11025; // frames a second, one channel: the clips' own rate

    std::deque<TEvent> Events;
    std::set<int> HeldKeys;
    uint64_t HeldStates = 0; // bit i: input state i held by the script
    TJoystickState Joy;
    TMouseState MouseNow;

    std::string ExePath = "/nonexistent/bouncero";
    TFaultyFileSystem FileSystem;
    bool AudioAvailable = true;

    // What the program showed.
    TSurface LastFrame;
    // False: presents are counted but not copied into LastFrame, for benchmarks that time the
    // tick itself (the real platform's present is measured on its own).
    bool KeepFrames = true;
    // Set: every present goes on to this platform as well (a real window's, for benchmarks that
    // time the tick with the present's own work).
    TPlatform* PresentTo = nullptr;
    int Presented = 0;
    // What the last present said had changed (kept with the frame); false: it did not say.
    bool LastHinted = false;
    std::vector<TBox> LastChanges;
    // The sounds started ("DXWaveList/Crash"), oldest first. A long run starts millions, so
    // only the latest are kept: past twice SoundLogLimit the oldest go, counted in SoundsDropped.
    std::vector<std::string> Sounds;
    size_t SoundLogLimit = 1024;
    uint64_t SoundsDropped = 0;
    std::vector<std::string> Boxes; // message box texts, as shown
    std::vector<std::string> BoxCaptions;
    bool WindowOpen = false;
    std::string WindowCaption;
    bool SplashShown = false;
    bool CursorVisible = true;
    bool MouseCaptured = false;

    uint64_t Milliseconds() override { return Now; }
    bool PollEvent(TEvent& event) override;
    bool WaitEvent(TEvent& event, int timeoutMs) override;
    void OpenWindow(const std::string& caption, int width, int height) override;
    void CloseWindow() override { WindowOpen = false; }
    void Present(const TSurface& frame, const std::vector<TBox>* changed) override;
    void SetCursorVisible(bool visible) override { CursorVisible = visible; }
    void SetMouseCaptured(bool captured) override { MouseCaptured = captured; }
    void ShowSplash(const TPicture& picture, int x, int y) override;
    void HideSplash() override { SplashShown = false; }
    bool KeyHeld(int vk) override { return HeldKeys.count(vk) != 0; }
    TJoystickState Joystick() override { return Joy; }
    TMouseState Mouse() override;
    uint64_t ScriptedStates() override { return HeldStates; }
    bool OpenAudio(TMixer& mixer) override;
    void CloseAudio() override;
    void SoundStarted(const std::string& list, const std::string& item) override;
    void ShowMessageBox(const std::string& caption, const std::string& text) override;
    std::string ExecutablePath() override { return ExePath; }
    TFileSystem& Files() override { return FileSystem; }

private:
    TMixer* FMixer = nullptr;      // the mixer of the open audio
    uint64_t FDrainRemainder = 0;  // frames owed, in thousandths, between two drains
    std::vector<int16_t> FDrained; // where the drained frames go
    void Drain(uint64_t ms);
};
