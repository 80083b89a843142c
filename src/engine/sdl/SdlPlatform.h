// The platform the game runs on: SDL2 window, renderer, events, input devices and sound.
#pragma once

#include "engine/Platform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// How the game window starts: full screen or in a window of Scale times the frame's size
// (0: the largest whole multiple that fits the screen). F11 switches between the two.
struct TSdlWindowOptions {
    bool FullScreen = true;
    int Scale = 0;
    // Without a Scale, the window's size from the last run; 0 for none.
    int WindowWidth = 0, WindowHeight = 0;
    // Told when F11 switches and when the player resizes the window, with the size the window
    // has when it is one (0 when it never was).
    std::function<void(bool fullScreen, int windowWidth, int windowHeight)> OnWindowChanged;
    // The window's icon, with one alpha byte per pixel; none when empty.
    TPicture Icon;
    std::vector<uint8_t> IconAlpha;
    // The title the desktop shows for the window and the program (the caption given to
    // OpenWindow when empty), and the id it knows the program by: the desktop entry's, given
    // as the X11 window class and the Wayland app id.
    std::string Title;
    std::string AppId;
    // The caller paces the frames itself (a benchmark that times a tick's work apart from the
    // sleep between ticks): a present returns at once, without the pacer's wait, one tick due.
    bool CallerPaces = false;
};

// Initialises SDL (video and events required; audio and joystick when available) and returns
// the platform. Throws std::runtime_error when SDL's video cannot start.
std::unique_ptr<TPlatform> CreateSdlPlatform(const TSdlWindowOptions& options = {});
