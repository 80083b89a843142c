// The program's start-up and shut-down: the application object, the splash window, the game
// window and the options dialog, and the message loop between.
#pragma once

#include "engine/Application.h"
#include "game/Game.h"
#include "options/Options.h"
#include "shell/StatusBanners.h"

#include <functional>
#include <memory>

// The program's name as its windows, message boxes and the desktop show it.
inline constexpr const char* ProgramTitle = "Bouncero";

// Told of what the program does, as it does it: for recording games.
class TProgramObserver {
public:
    virtual ~TProgramObserver() = default;
    // The display has initialised (the start-up of the game).
    virtual void Started() {}
    // A key-down about to reach the game window's handler, and its handler done (also when it
    // failed).
    virtual void KeyDelivered(int key) { (void)key; }
    virtual void KeyHandled() {}
    // A frame tick about to run, and run (also when it failed).
    virtual void TickStarting() {}
    virtual void TickRan(int lag) { (void)lag; }
    virtual void ActiveChanged(bool active) { (void)active; }
    // The display has finalised.
    virtual void ShutDown() {}
};

class TProgram {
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
    // From now on the observer is told of start-up, keys, ticks, focus and shut-down.
    void Observe(TProgramObserver& observer);
    void StopObserving();

private:
    TProgramObserver* FObserver = nullptr;
    bool FShown = false;
    bool FShutDown = false;
};
