// The platform the game runs on: SDL2 window, renderer, events, input devices and sound.
#pragma once

#include "engine/Platform.h"

#include <memory>

// Initialises SDL (video and events required; audio and joystick when available) and returns
// the platform. Throws std::runtime_error when SDL's video cannot start.
std::unique_ptr<TPlatform> CreateSdlPlatform();
