// Joystick 0 through SDL: opened when it appears, closed when it goes, read on request.
#pragma once

#include "engine/Platform.h"

#include <SDL.h>

#include <cstdint>

// The first joystick, followed as devices come and go while the game runs.
class TSdlJoystick {
public:
    TSdlJoystick() = default;
    ~TSdlJoystick() { Close(); }
    TSdlJoystick(const TSdlJoystick&) = delete;
    TSdlJoystick& operator=(const TSdlJoystick&) = delete;

    // Opens the first device present, when none is open yet. From the first call on, SDL no
    // longer looks at the joysticks at every event poll: Update does.
    void Attach();
    // Once a frame: brings the open device's state up to date, or, with none open, looks for
    // devices plugged in, once a second (SDL tells of them as events).
    void Update(uint64_t nowMs);
    // SDL_JOYDEVICEADDED (device index) and SDL_JOYDEVICEREMOVED (instance id).
    void DeviceAdded(int index);
    void DeviceRemoved(SDL_JoystickID instance);
    void Close();

    // Axes scaled to -1000 .. 1000, buttons as bits; not Present when no device is attached.
    TJoystickState Read() const;

private:
    SDL_Joystick* FJoystick = nullptr;
    SDL_JoystickID FInstance = -1;
    bool FLooked = false;
    uint64_t FLookedAt = 0; // when the devices were last looked at
};
