// The connection to the display server (the X server or the Wayland compositor): when it goes
// away under the game, the game ends at once with one line, rather than in the libraries' own
// exit paths (Xlib's handler calls exit(), and the static destructors and SDL's shutdown then
// work on the dead connection).
#pragma once

#include <SDL.h>

// Watches SDL's connection to the display, after SDL_Init: a lost X11 connection ends the
// program at once with one line on stderr and status 1.
void WatchDisplayConnection();

// True when the connection of SDL's Wayland driver, which the window is on, has failed: the
// driver then only reports a quit.
bool DisplayConnectionLost(SDL_Window* window);

// Ends the program at once with one line on stderr and status 1.
[[noreturn]] void EndForLostDisplay();
