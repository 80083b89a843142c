// The program's start-up and shut-down: the application object, the splash window, the game
// window and the options dialog, and the message loop between.
#pragma once

#include "engine/Application.h"
#include "game/Game.h"
#include "options/Options.h"
#include "shell/ForwardingPlatform.h"
#include "shell/StatusBanners.h"

#include <functional>
#include <memory>

// The program's name as its windows, message boxes and the desktop show it.
inline constexpr const char* ProgramTitle = "Bouncero";

class TProgram {
    // The platform the program runs on: the one given, telling the game's observer of the sounds
    // started and the error boxes shown. Made first: the application and the game run on it.
    class TObservedPlatform : public TForwardingPlatform {
    public:
        TObservedPlatform(TPlatform& inner, TProgram& program)
            : TForwardingPlatform(inner), FProgram(program) {}
        void SoundStarted(const std::string& list, const std::string& item) override;
        void ShowMessageBox(const std::string& caption, const std::string& text) override;

    private:
        TProgram& FProgram;
    };
    TObservedPlatform FPlatform;

public:
    // Start-up up to the message loop: title, splash, game window, options dialog, splash
    // freed.
    explicit TProgram(TPlatform& platform);
    // Shut-down: the display finalises first, then the windows and their components go.
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TApplication App;
    std::unique_ptr<TGameForm> Game;
    std::unique_ptr<TControlForm> Control;
    std::unique_ptr<TStatusBanners> Banners;

    // The sound as the start-up leaves it, once the game data are loaded: the player's choice
    // from the last run (the game itself always starts with the sound on).
    bool SoundAtStart = true;
    // Told after F3 has switched the sound.
    std::function<void(bool soundOn)> OnSoundSwitched;

    // The game window's first showing: the window opens and the display initialises.
    void ShowMainWindow();
    // Shows the game window and runs the message loop until Esc or Quit, then shuts down.
    void Run();
    // Finalises the display and closes the window (once).
    void Shutdown();
    // The pointer follows the pause: captured and hidden while the game runs, given back to
    // the player while it is paused.
    void FollowPause();
    // The one place a game is observed from: from now on the observer is told of everything
    // TGameObserver names, until StopObserving.
    void Observe(TGameObserver& observer);
    void StopObserving();

private:
    // The game's observer, or null.
    TGameObserver* Observer() const { return Game ? Game->Observer : nullptr; }
    bool FShown = false;
    bool FShutDown = false;
};
