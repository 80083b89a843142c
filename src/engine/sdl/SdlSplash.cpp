// The splash window: its creation at a fixed place, painting and removal.
#include "engine/sdl/SdlSplash.h"

#include "engine/sdl/VideoDriver.h"

namespace {

// A Wayland compositor places every window itself and keeps none above the others: the splash
// could not stand where it belongs there. Worse, SDL 2.26 with libdecor never destroys the
// toplevel of a window it destroys, and the compositor's later configure events for it (as when
// the game window leaves full screen) reach the window's freed data.
bool CanShowSplash() {
    return !VideoDriverIs("wayland");
}

} // namespace

void TSdlSplash::Show(const TPicture& picture, int x, int y) {
    Hide();
    if (picture.Empty() || !CanShowSplash())
        return;
    FPicture = SDL_CreateRGBSurfaceWithFormat(0, picture.Width, picture.Height, 32,
                                              SDL_PIXELFORMAT_RGB888);
    if (!FPicture)
        return;
    // TRGB is 0x00RRGGBB, the layout of SDL's RGB888.
    SDL_LockSurface(FPicture);
    for (int row = 0; row < picture.Height; ++row) {
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(FPicture->pixels) +
                                              size_t(row) * size_t(FPicture->pitch));
        for (int col = 0; col < picture.Width; ++col)
            dst[col] = picture.At(col, row);
    }
    SDL_UnlockSurface(FPicture);
    FWindow = SDL_CreateWindow("SplashForm", x, y, picture.Width, picture.Height,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                   SDL_WINDOW_SKIP_TASKBAR);
    if (!FWindow) {
        Hide();
        return;
    }
    // Painted at once: the window is mapped by now; pumping lets the server catch up, and a
    // second paint covers a first that came before the window was on the screen.
    Paint();
    SDL_PumpEvents();
    Paint();
}

void TSdlSplash::Paint() {
    if (!FWindow || !FPicture)
        return;
    SDL_Surface* screen = SDL_GetWindowSurface(FWindow);
    if (!screen)
        return;
    SDL_BlitSurface(FPicture, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(FWindow);
}

void TSdlSplash::Hide() {
    if (FWindow)
        SDL_DestroyWindow(FWindow);
    FWindow = nullptr;
    if (FPicture)
        SDL_FreeSurface(FPicture);
    FPicture = nullptr;
}
