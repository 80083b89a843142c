// The input component: 36 on/off states fed by the keyboard bindings, joystick 0 and the mouse,
// read once per tick by Update.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TPlatform;

enum TInputState {
    isUp,
    isDown,
    isLeft,
    isRight,
    isButton1,
    isButton2,
    isButton3,
    isButton4,
    // ... up to isButton32
    isButton32 = isButton1 + 31,
    InputStateCount
};

class TDXInput {
public:
    explicit TDXInput(TPlatform& platform) : FPlatform(platform) {}
    bool ActiveOnly = true;

    // Reads every device once; while the program is not in front nothing reports.
    void Update(bool active);
    bool State(int i) const { return FStates[size_t(i)]; }
    bool StateLeft() const { return State(isLeft); }
    bool StateRight() const { return State(isRight); }
    bool StateButton3() const { return State(isButton3); }

    // The keyboard bindings: up to three virtual keys per state (0: none).
    static const std::array<std::array<int, 3>, InputStateCount>& KeyBindings();

private:
    TPlatform& FPlatform;
    std::array<bool, InputStateCount> FStates{};
};
