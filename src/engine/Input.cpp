// Input states from keyboard, joystick and mouse.
#include "engine/Input.h"

#include "engine/Platform.h"

const std::array<std::array<int, 3>, InputStateCount>& TDXInput::KeyBindings() {
    static const std::array<std::array<int, 3>, InputStateCount> Bindings = [] {
        std::array<std::array<int, 3>, InputStateCount> b{};
        // A letter key's virtual-key code is its capital letter.
        b[isUp] = {'K', VK::Up, VK::Numpad8};
        b[isDown] = {'J', VK::Down, VK::Numpad2};
        b[isLeft] = {'H', VK::Left, VK::Numpad4};
        b[isRight] = {'L', VK::Right, VK::Numpad6};
        b[isButton1] = {'Z', VK::Space, 0};
        b[isButton2] = {'X', VK::Return, 0};
        b[isButton3] = {VK::Shift, 0, 0};
        b[isButton1 + 8] = {VK::F2, 0, 0};
        b[isButton1 + 29] = {VK::Tab, 0, 0};
        return b;
    }();
    return Bindings;
}

void TDXInput::Update(bool active) {
    FStates.fill(false);
    if (ActiveOnly && !active)
        return;
    const auto& bindings = KeyBindings();
    for (size_t s = 0; s < FStates.size(); ++s)
        for (int vk : bindings[s])
            if (vk != 0 && FPlatform.KeyHeld(vk))
                FStates[s] = true;

    // Joystick 0: a deflection within half of the axis's half-range reads as centred.
    TJoystickState joy = FPlatform.Joystick();
    if (joy.Present) {
        const int deadZone = 500;
        if (joy.AxisX < -deadZone)
            FStates[isLeft] = true;
        if (joy.AxisX > deadZone)
            FStates[isRight] = true;
        if (joy.AxisY < -deadZone)
            FStates[isUp] = true;
        if (joy.AxisY > deadZone)
            FStates[isDown] = true;
        for (int b = 0; b < 32; ++b)
            if (joy.Buttons & (1u << b))
                FStates[size_t(isButton1 + b)] = true;
    }

    TMouseState mouse = FPlatform.Mouse();
    if (mouse.DX < 0)
        FStates[isLeft] = true;
    if (mouse.DX > 0)
        FStates[isRight] = true;
    if (mouse.DY < 0)
        FStates[isUp] = true;
    if (mouse.DY > 0)
        FStates[isDown] = true;
    if (mouse.Buttons & 1)
        FStates[isButton1] = true;
    if (mouse.Buttons & 2)
        FStates[isButton2] = true;
    if (mouse.Buttons & 4)
        FStates[isButton3] = true;

    uint64_t scripted = FPlatform.ScriptedStates();
    for (size_t s = 0; s < FStates.size(); ++s)
        if (scripted & (uint64_t(1) << s))
            FStates[s] = true;
}
