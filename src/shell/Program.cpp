// Start-up and shut-down.
#include "shell/Program.h"

#include "engine/Random.h"
#include "shell/Splash.h"

TProgram::TProgram(TPlatform& platform) : App(platform) {
    RandSeed = 0;
    App.Title = ProgramTitle;
    {
        TSplashForm splash(platform);
        Game = std::make_unique<TGameForm>(platform);
        Control = std::make_unique<TControlForm>(*Game);
        Banners = std::make_unique<TStatusBanners>(App, *Game);
        // The splash window is freed here, before the game window first shows.
    }
    App.Timer = &Game->DXTimer;
    App.OnKeyDown = [this](int key, bool shift) {
        // Also after a key whose handler failed: it may have paused the game first.
        struct TAfterKey {
            TProgram& Program;
            ~TAfterKey() {
                Program.FollowPause();
                if (Program.FObserver)
                    Program.FObserver->KeyHandled();
            }
        } after{*this};
        if (FObserver)
            FObserver->KeyDelivered(key);
        Game->FormKeyDown(key, shift);
        if (key == VK::F3) {
            Banners->SoundSwitched();
            if (OnSoundSwitched)
                OnSoundSwitched(Game->SoundOn);
        }
    };
    App.OnShowMainWindow = [this] { ShowMainWindow(); };
    App.OnRefresh = [this] { Game->DXDraw.RefreshOverlays(); };
}

TProgram::~TProgram() {
    Shutdown();
    Control.reset();
    Game.reset();
    // Last: the game's display held the banners' overlay.
    Banners.reset();
}

void TProgram::ShowMainWindow() {
    if (FShown)
        return;
    FShown = true;
    App.Platform.OpenWindow("GameForm", Game->DXDraw.Width, Game->DXDraw.Height);
    App.Platform.SetCursorVisible(false);
    App.Platform.SetMouseCaptured(true);
    // Errors while the display comes up are reported and the program carries on partly set up.
    App.Guard([this] { Game->DXDraw.Initialize(); });
    Game->SoundOn = SoundAtStart;
    if (FObserver)
        FObserver->Started();
}

void TProgram::StopObserving() {
    if (!FObserver)
        return;
    FObserver = nullptr;
    App.OnActiveChanged = nullptr;
    Game->OnFrameTick = nullptr;
}

void TProgram::Observe(TProgramObserver& observer) {
    FObserver = &observer;
    App.OnActiveChanged = [this](bool active) { FObserver->ActiveChanged(active); };
    Game->OnFrameTick = [this](int lag, bool done) {
        if (done)
            FObserver->TickRan(lag);
        else
            FObserver->TickStarting();
    };
}

void TProgram::FollowPause() {
    // An open dialog has the pointer to itself.
    if (!FShown || FShutDown || App.Modal())
        return;
    const bool running = Game->DXTimer.Enabled();
    App.Platform.SetMouseCaptured(running);
    App.Platform.SetCursorVisible(!running);
}

void TProgram::Run() {
    App.Run();
    Shutdown();
}

void TProgram::Shutdown() {
    if (FShutDown || !Game)
        return;
    FShutDown = true;
    App.Guard([this] { Game->DXDraw.Finalize(); });
    if (FObserver)
        FObserver->ShutDown();
    App.Platform.SetMouseCaptured(false);
    App.Platform.CloseWindow();
}
