// The program's start-up and shut-down: the application object, the splash window, the game
// window and the options dialog, and the message loop between.
#pragma once

#include "engine/Application.h"
#include "game/Game.h"
#include "options/Options.h"
#include "shell/StatusBanners.h"

#include <memory>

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

    // The game window's first showing: the window opens and the display initialises.
    void ShowMainWindow();
    // Shows the game window and runs the message loop until Esc or Quit, then shuts down.
    void Run();
    // Finalises the display and closes the window (once).
    void Shutdown();
    // The pointer follows the pause: captured and hidden while the game runs, given back to
    // the player while it is paused.
    void FollowPause();

private:
    bool FShown = false;
    bool FShutDown = false;
};
