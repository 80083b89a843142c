// Joystick 0: attachment as devices come and go, and the scaled reading of axes and buttons.
#include "engine/sdl/SdlJoystick.h"

#include <algorithm>

namespace {

int ScaleAxis(Sint16 value) {
    return std::clamp(int(value) * 1000 / 32767, -1000, 1000);
}

} // namespace

void TSdlJoystick::Attach() {
    if (FJoystick || !SDL_WasInit(SDL_INIT_JOYSTICK))
        return;
    // Looking at the devices costs system calls; at every poll, a good part of a frame's time.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    for (int i = 0; i < SDL_NumJoysticks() && !FJoystick; ++i)
        DeviceAdded(i);
}

void TSdlJoystick::Update(uint64_t nowMs) {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK))
        return;
    if (!FJoystick && FLooked && nowMs - FLookedAt < 1000)
        return;
    FLooked = true;
    FLookedAt = nowMs;
    SDL_JoystickUpdate();
}

void TSdlJoystick::DeviceAdded(int index) {
    if (FJoystick)
        return;
    FJoystick = SDL_JoystickOpen(index);
    FInstance = FJoystick ? SDL_JoystickInstanceID(FJoystick) : -1;
}

void TSdlJoystick::DeviceRemoved(SDL_JoystickID instance) {
    if (!FJoystick || instance != FInstance)
        return;
    Close();
    // Another device still plugged in takes its place.
    Attach();
}

void TSdlJoystick::Close() {
    if (FJoystick)
        SDL_JoystickClose(FJoystick);
    FJoystick = nullptr;
    FInstance = -1;
}

TJoystickState TSdlJoystick::Read() const {
    TJoystickState state;
    if (!FJoystick || !SDL_JoystickGetAttached(FJoystick))
        return state;
    state.Present = true;
    int axes = SDL_JoystickNumAxes(FJoystick);
    if (axes > 0)
        state.AxisX = ScaleAxis(SDL_JoystickGetAxis(FJoystick, 0));
    if (axes > 1)
        state.AxisY = ScaleAxis(SDL_JoystickGetAxis(FJoystick, 1));
    int buttons = std::min(SDL_JoystickNumButtons(FJoystick), 32);
    for (int i = 0; i < buttons; ++i)
        if (SDL_JoystickGetButton(FJoystick, i))
            state.Buttons |= uint32_t(1) << i;
    return state;
}
