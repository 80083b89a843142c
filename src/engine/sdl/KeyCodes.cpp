// Key translation: SDL keycodes and scancodes to Windows virtual-key codes and back.
#include "engine/sdl/KeyCodes.h"

namespace {

// Keys read by position whatever the layout: the keypad, the modifiers and the named keys.
int VirtualKeyOfScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return 0x61 + (s - SDL_SCANCODE_KP_1);
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return 0x70 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24)
        return 0x7C + (s - SDL_SCANCODE_F13);
    switch (s) {
    case SDL_SCANCODE_KP_0:
        return 0x60;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x6A;
    case SDL_SCANCODE_KP_PLUS:
        return 0x6B;
    case SDL_SCANCODE_KP_MINUS:
        return 0x6D;
    case SDL_SCANCODE_KP_PERIOD:
        return 0x6E;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0x6F;
    case SDL_SCANCODE_KP_ENTER:
        return 0x0D;
    case SDL_SCANCODE_BACKSPACE:
        return 0x08;
    case SDL_SCANCODE_TAB:
        return 0x09;
    case SDL_SCANCODE_CLEAR:
        return 0x0C;
    case SDL_SCANCODE_RETURN:
        return 0x0D;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return 0x10;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return 0x11;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return 0x12;
    case SDL_SCANCODE_PAUSE:
        return 0x13;
    case SDL_SCANCODE_CAPSLOCK:
        return 0x14;
    case SDL_SCANCODE_ESCAPE:
        return 0x1B;
    case SDL_SCANCODE_SPACE:
        return 0x20;
    case SDL_SCANCODE_PAGEUP:
        return 0x21;
    case SDL_SCANCODE_PAGEDOWN:
        return 0x22;
    case SDL_SCANCODE_END:
        return 0x23;
    case SDL_SCANCODE_HOME:
        return 0x24;
    case SDL_SCANCODE_LEFT:
        return 0x25;
    case SDL_SCANCODE_UP:
        return 0x26;
    case SDL_SCANCODE_RIGHT:
        return 0x27;
    case SDL_SCANCODE_DOWN:
        return 0x28;
    case SDL_SCANCODE_PRINTSCREEN:
        return 0x2C;
    case SDL_SCANCODE_INSERT:
        return 0x2D;
    case SDL_SCANCODE_DELETE:
        return 0x2E;
    case SDL_SCANCODE_LGUI:
        return 0x5B;
    case SDL_SCANCODE_RGUI:
        return 0x5C;
    case SDL_SCANCODE_APPLICATION:
        return 0x5D;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return 0x90;
    case SDL_SCANCODE_SCROLLLOCK:
        return 0x91;
    default:
        return 0;
    }
}

// Keys that carry a character in the layout: letters, digits and the punctuation keys.
int VirtualKeyOfCharacter(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9)
        return '0' + (k - SDLK_0);
    switch (k) {
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_BACKQUOTE:
        return 0xC0;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    case SDLK_LESS:
        return 0xE2;
    default:
        return 0;
    }
}

// A character key the layout gives no Latin meaning (another script): its place on a US
// keyboard stands in, so every letter key still has a code.
int VirtualKeyOfPosition(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return 'A' + (s - SDL_SCANCODE_A);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return '1' + (s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0)
        return '0';
    return 0;
}

int VirtualKeyOf(SDL_Scancode scancode, SDL_Keycode keycode) {
    if (int vk = VirtualKeyOfScancode(scancode))
        return vk;
    if (int vk = VirtualKeyOfCharacter(keycode))
        return vk;
    return VirtualKeyOfPosition(scancode);
}

} // namespace

int VirtualKeyOf(const SDL_Keysym& key) {
    return VirtualKeyOf(key.scancode, key.sym);
}

void TKeyMap::Rebuild() {
    for (auto& list : FScancodes)
        list.clear();
    for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
        SDL_Scancode scancode = SDL_Scancode(s);
        int vk = VirtualKeyOf(scancode, SDL_GetKeyFromScancode(scancode));
        if (vk > 0 && vk < int(FScancodes.size()))
            FScancodes[size_t(vk)].push_back(scancode);
    }
}

bool TKeyMap::Held(int vk) const {
    if (vk <= 0 || vk >= int(FScancodes.size()))
        return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (SDL_Scancode s : FScancodes[size_t(vk)])
        if (s < count && state[s])
            return true;
    return false;
}
