// The application object: title, the message loop that dispatches events and runs the frame
// timer when idle, modal windows, and the error report shown for every failure that leaves an
// event or a tick.
#pragma once

#include "engine/Errors.h"
#include "engine/Platform.h"
#include "engine/Timer.h"

#include <exception>
#include <functional>
#include <set>
#include <string>

// A window shown modally over the game: it takes the events while it is open.
class TModalWindow {
public:
    virtual ~TModalWindow() = default;
    virtual void HandleEvent(const TEvent& event) = 0;
    // 0 while open; the result once closed.
    int ModalResult = 0;
};

class TApplication {
public:
    explicit TApplication(TPlatform& platform);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    TPlatform& Platform;
    std::string Title;
    // The frame timer driven by the loop's idle time, and the key handler of the main window.
    TDXTimer* Timer = nullptr;
    std::function<void(int Key, bool Shift)> OnKeyDown;
    // Runs before the loop starts (the main window's first showing).
    std::function<void()> OnShowMainWindow;
    // Runs each time the loop has handled its events and no tick ran to present a frame
    // (paused, in the background): the screen may need bringing up to date.
    std::function<void()> OnRefresh;
    // Told when the program becomes the active one or stops being it.
    std::function<void(bool active)> OnActiveChanged;

    bool Active() const { return FActive; }
    void SetActive(bool active);
    // Also once a stop signal has come: the loops end and the program shuts down.
    bool Terminated() const;
    void Terminate() { FTerminated = true; }

    // The message loop: until Terminate.
    void Run();
    // Handles one event as the loop does.
    void Dispatch(const TEvent& event);
    // One idle pass: a frame tick if the timer may run. Returns whether one ran.
    bool Idle();

    // Shows a window modally. With a blocking loop (the real program) this returns when the
    // window closes, with its result; otherwise (headless) it returns 0 at once and the window
    // stays open until its ModalResult is set.
    int ShowModal(TModalWindow& window);
    bool ModalBlocking = true;
    TModalWindow* Modal() const { return FModal; }
    // Closes a non-blocking modal window whose result was set.
    void EndModal();

    // Runs f and reports any exception that leaves it in an error box.
    template <class F> void Guard(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ShowException(ErrorText(e));
        } catch (...) {
            ShowException("Unknown error");
        }
    }
    // The error box: the text with the full-stop rule, captioned with the title. None is shown
    // once a stop signal has come: the program is ending.
    void ShowException(const std::string& message);

private:
    void Refresh();
    bool FActive = true;
    bool FTerminated = false;
    TModalWindow* FModal = nullptr;
    // Keys that went down while a modal window had the events and are still held: they belong
    // to that window, so their repeats never reach the main window after it closes.
    std::set<int> FModalKeys;
    // False for the repeat of a key that a modal window took.
    bool KeyReachesMainWindow(const TEvent& event);
};

// The one application object.
extern TApplication* Application;
