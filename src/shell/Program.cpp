// Start-up and shut-down.
#include "shell/Program.h"

#include "engine/Random.h"
#include "shell/Splash.h"

TProgram::TProgram(TPlatform& platform) : FPlatform(platform, *this), App(FPlatform) {
    RandSeed = 0;
    App.Title = ProgramTitle;
    {
        TSplashForm splash(FPlatform);
        Game = std::make_unique<TGameForm>(FPlatform);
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
                if (TGameObserver* observer = Program.Observer())
                    observer->KeyHandled();
            }
        } after{*this};
        if (TGameObserver* observer = Observer())
            observer->KeyDelivered(key);
        Game->FormKeyDown(key, shift);
        if (key == VK::F3) {
            Banners->SoundSwitched();
            if (OnSoundSwitched)
                OnSoundSwitched(Game->SoundOn);
        }
    };
    App.OnActiveChanged = [this](bool active) {
        if (TGameObserver* observer = Observer())
            observer->ActiveChanged(active);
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
    if (TGameObserver* observer = Observer())
        observer->Started();
}

void TProgram::Observe(TGameObserver& observer) {
    Game->Observer = &observer;
}

void TProgram::StopObserving() {
    if (Game)
        Game->Observer = nullptr;
}

void TProgram::TObservedPlatform::SoundStarted(const std::string& list, const std::string& item) {
    if (TGameObserver* observer = FProgram.Observer())
        observer->SoundStarted(list, item);
    Inner.SoundStarted(list, item);
}

void TProgram::TObservedPlatform::ShowMessageBox(const std::string& caption,
                                                 const std::string& text) {
    if (TGameObserver* observer = FProgram.Observer())
        observer->BoxShown(text);
    Inner.ShowMessageBox(caption, text);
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
    if (TGameObserver* observer = Observer())
        observer->ShutDown();
    App.Platform.SetMouseCaptured(false);
    App.Platform.CloseWindow();
}
