// Key translation: SDL keycodes and scancodes to Windows virtual-key codes and back.
#include "engine/sdl/KeyCodes.h"

#include "engine/Platform.h"

namespace {

// Keys read by position whatever the layout: the keypad, the modifiers and the named keys.
int VirtualKeyOfScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return VK::Numpad1 + (s - SDL_SCANCODE_KP_1);
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return VK::F1 + (s - SDL_SCANCODE_F1);
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24)
        return VK::F13 + (s - SDL_SCANCODE_F13);
    switch (s) {
    case SDL_SCANCODE_KP_0:
        return VK::Numpad0;
    case SDL_SCANCODE_KP_MULTIPLY:
        return VK::Multiply;
    case SDL_SCANCODE_KP_PLUS:
        return VK::Add;
    case SDL_SCANCODE_KP_MINUS:
        return VK::Subtract;
    case SDL_SCANCODE_KP_PERIOD:
        return VK::Decimal;
    case SDL_SCANCODE_KP_DIVIDE:
        return VK::Divide;
    case SDL_SCANCODE_KP_ENTER:
        return VK::Return;
    case SDL_SCANCODE_BACKSPACE:
        return VK::Back;
    case SDL_SCANCODE_TAB:
        return VK::Tab;
    case SDL_SCANCODE_CLEAR:
        return VK::Clear;
    case SDL_SCANCODE_RETURN:
        return VK::Return;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK::Control;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VK::Menu;
    case SDL_SCANCODE_PAUSE:
        return VK::Pause;
    case SDL_SCANCODE_CAPSLOCK:
        return VK::Capital;
    case SDL_SCANCODE_ESCAPE:
        return VK::Escape;
    case SDL_SCANCODE_SPACE:
        return VK::Space;
    case SDL_SCANCODE_PAGEUP:
        return VK::Prior;
    case SDL_SCANCODE_PAGEDOWN:
        return VK::Next;
    case SDL_SCANCODE_END:
        return VK::End;
    case SDL_SCANCODE_HOME:
        return VK::Home;
    case SDL_SCANCODE_LEFT:
        return VK::Left;
    case SDL_SCANCODE_UP:
        return VK::Up;
    case SDL_SCANCODE_RIGHT:
        return VK::Right;
    case SDL_SCANCODE_DOWN:
        return VK::Down;
    case SDL_SCANCODE_PRINTSCREEN:
        return VK::Snapshot;
    case SDL_SCANCODE_INSERT:
        return VK::Insert;
    case SDL_SCANCODE_DELETE:
        return VK::Delete;
    case SDL_SCANCODE_LGUI:
        return VK::LWin;
    case SDL_SCANCODE_RGUI:
        return VK::RWin;
    case SDL_SCANCODE_APPLICATION:
        return VK::Apps;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return VK::NumLock;
    case SDL_SCANCODE_SCROLLLOCK:
        return VK::Scroll;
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
        return VK::Semicolon;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return VK::Plus;
    case SDLK_COMMA:
        return VK::Comma;
    case SDLK_MINUS:
        return VK::Minus;
    case SDLK_PERIOD:
        return VK::Period;
    case SDLK_SLASH:
        return VK::Slash;
    case SDLK_BACKQUOTE:
        return VK::Backquote;
    case SDLK_LEFTBRACKET:
        return VK::LeftBracket;
    case SDLK_BACKSLASH:
        return VK::Backslash;
    case SDLK_RIGHTBRACKET:
        return VK::RightBracket;
    case SDLK_QUOTE:
        return VK::Quote;
    case SDLK_LESS:
        return VK::Less;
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
