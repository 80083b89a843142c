// The splash window through SDL: a borderless, always-on-top window showing one picture.
#pragma once

#include "engine/Picture.h"

#include <SDL.h>

// The splash window while it is shown.
class TSdlSplash {
public:
    TSdlSplash() = default;
    ~TSdlSplash() { Hide(); }
    TSdlSplash(const TSdlSplash&) = delete;
    TSdlSplash& operator=(const TSdlSplash&) = delete;

    // Opens the window at the screen position and paints the picture before returning.
    void Show(const TPicture& picture, int x, int y);
    void Hide();
    // Paints the picture again (when the window is exposed).
    void Paint();
    Uint32 WindowId() const { return FWindow ? SDL_GetWindowID(FWindow) : 0; }

private:
    SDL_Window* FWindow = nullptr;
    SDL_Surface* FPicture = nullptr;
};
