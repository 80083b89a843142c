// Key translation from SDL's keys to the virtual-key codes the game compares with: the keys the
// game and the options dialog use, by position or by the layout's character as a player expects.
#include "engine/sdl/KeyCodes.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SDL_Keysym Keysym(SDL_Scancode scancode, SDL_Keycode keycode) {
    SDL_Keysym key{};
    key.scancode = scancode;
    key.sym = keycode;
    return key;
}

TEST(KeyCodes, SdlKeysGiveTheirVirtualKeys) {
    struct TCase {
        const char* Name;
        SDL_Scancode Scancode;
        SDL_Keycode Keycode;
        int VirtualKey;
    } cases[] = {
        // The game window's keys.
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK::Escape},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, VK::Space},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, VK::F1},
        {"F2", SDL_SCANCODE_F2, SDLK_F2, VK::F2},
        {"F3", SDL_SCANCODE_F3, SDLK_F3, VK::F3},
        {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, VK::Menu},
        {"right Alt", SDL_SCANCODE_RALT, SDLK_RALT, VK::Menu},
        {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK::Shift},
        {"right Shift", SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, VK::Shift},
        // Steering, by arrows, the keypad (by position, whatever Num Lock says) and letters.
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, VK::Left},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, VK::Right},
        {"keypad 4", SDL_SCANCODE_KP_4, SDLK_KP_4, VK::Numpad4},
        {"keypad 6 without Num Lock", SDL_SCANCODE_KP_6, SDLK_RIGHT, VK::Numpad6},
        {"H", SDL_SCANCODE_H, SDLK_h, 'H'},
        {"L", SDL_SCANCODE_L, SDLK_l, 'L'},
        // The dialog's editing keys.
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, VK::Tab},
        {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN, VK::Return},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK::Return},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, VK::Back},
        {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, VK::Delete},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, VK::Home},
        {"End", SDL_SCANCODE_END, SDLK_END, VK::End},
        // Letters and digits follow the layout: the key where a US keyboard has Q gives A on a
        // French one; a letter of another script keeps its key's US place.
        {"A on a French layout", SDL_SCANCODE_Q, SDLK_a, 'A'},
        {"digit 7", SDL_SCANCODE_7, SDLK_7, '7'},
        {"digit 0", SDL_SCANCODE_0, SDLK_0, '0'},
        {"Cyrillic letter on the H key", SDL_SCANCODE_H, SDL_Keycode(0x0440), 'H'},
        {"comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 0xBC},
        // Keys with no code.
        {"unknown", SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
        {"Mute", SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(VirtualKeyOf(Keysym(c.Scancode, c.Keycode)), c.VirtualKey);
    }
}

} // namespace
