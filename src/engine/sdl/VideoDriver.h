// Which of SDL's video drivers runs: X11 and Wayland differ in what the game may ask of them.
#pragma once

#include <SDL.h>

#include <cstring>

// True when SDL's video runs on the driver of that name ("x11", "wayland").
inline bool VideoDriverIs(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, name) == 0;
}
