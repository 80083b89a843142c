// Translation between SDL's keys and the Windows virtual-key codes the game speaks.
#pragma once

#include <SDL.h>

#include <array>
#include <vector>

// The virtual-key code of a pressed key, 0 when it has none. Letters, digits and punctuation
// follow the keyboard layout (as on Windows); the keypad is read by position.
int VirtualKeyOf(const SDL_Keysym& key);

// The scancodes that give each virtual-key code, for asking SDL which keys are held.
class TKeyMap {
public:
    TKeyMap() { Rebuild(); }
    // Reads the current layout again (after SDL_KEYMAPCHANGED).
    void Rebuild();
    // True while any key giving vk is held.
    bool Held(int vk) const;

private:
    std::array<std::vector<SDL_Scancode>, 256> FScancodes;
};
