// The message loop and the error report.
#include "engine/Application.h"

#include "engine/Errors.h"
#include "engine/StopSignals.h"

TApplication* Application = nullptr;

TApplication::TApplication(TPlatform& platform) : Platform(platform) {
    Application = this;
}

TApplication::~TApplication() {
    if (Application == this)
        Application = nullptr;
}

void TApplication::SetActive(bool active) {
    if (active && !FActive && Timer)
        Timer->Restart(Platform.Milliseconds());
    const bool changed = active != FActive;
    FActive = active;
    if (changed && OnActiveChanged)
        OnActiveChanged(active);
}

bool TApplication::Terminated() const {
    return FTerminated || StopSignal() != 0;
}

void TApplication::ShowException(const std::string& message) {
    if (StopSignal() != 0)
        return;
    TBoxProcessGuard box;
    Platform.ShowMessageBox(Title, WithFullStop(message));
}

void TApplication::Dispatch(const TEvent& event) {
    switch (event.Kind) {
    case TEvent::Quit:
        Terminate();
        return;
    case TEvent::FocusGained:
        SetActive(true);
        break;
    case TEvent::FocusLost:
        SetActive(false);
        break;
    case TEvent::KeyDown:
        // A key that reaches the window has the keyboard's focus with it, whether or not the
        // window was told (without a window manager, the focus falls back to the root window
        // when another window closes, and the keys go to the window under the pointer).
        SetActive(true);
        break;
    case TEvent::KeyUp:
        FModalKeys.erase(event.Key);
        break;
    default:
        break;
    }
    if (FModal) {
        if (event.Kind == TEvent::KeyDown)
            FModalKeys.insert(event.Key);
        Guard([&] { FModal->HandleEvent(event); });
        if (!ModalBlocking && FModal->ModalResult != 0)
            EndModal();
        return;
    }
    if (event.Kind == TEvent::KeyDown && OnKeyDown && KeyReachesMainWindow(event))
        Guard([&] { OnKeyDown(event.Key, event.Shift); });
}

bool TApplication::KeyReachesMainWindow(const TEvent& event) {
    // Esc held a moment too long after it closed the dialog must not quit the game.
    if (event.Repeat && FModalKeys.count(event.Key))
        return false;
    // A fresh press is the main window's, even if the release was never seen.
    FModalKeys.erase(event.Key);
    return true;
}

bool TApplication::Idle() {
    if (!Timer)
        return false;
    bool ran = false;
    Guard([&] { ran = Timer->Idle(Platform.Milliseconds(), FActive); });
    return ran;
}

void TApplication::Run() {
    if (OnShowMainWindow && !Terminated())
        Guard([&] { OnShowMainWindow(); });
    TEvent event;
    while (!Terminated()) {
        while (!Terminated() && Platform.PollEvent(event))
            Dispatch(event);
        if (Terminated())
            break;
        if (!Idle()) {
            Refresh();
            // Nothing to tick (paused or in the background): sleep until something happens.
            if (Platform.WaitEvent(event, 250))
                Dispatch(event);
        }
    }
}

void TApplication::Refresh() {
    if (OnRefresh)
        Guard([&] { OnRefresh(); });
}

int TApplication::ShowModal(TModalWindow& window) {
    TModalWindow* previous = FModal;
    window.ModalResult = 0;
    FModal = &window;
    if (!ModalBlocking)
        return 0;
    TEvent event;
    while (!Terminated() && window.ModalResult == 0) {
        while (!Terminated() && window.ModalResult == 0 && Platform.PollEvent(event))
            Dispatch(event);
        if (Terminated() || window.ModalResult != 0)
            break;
        if (Idle())
            continue;
        Refresh();
        if (Platform.WaitEvent(event, 250))
            Dispatch(event);
    }
    FModal = previous;
    return window.ModalResult;
}

void TApplication::EndModal() {
    FModal = nullptr;
}
