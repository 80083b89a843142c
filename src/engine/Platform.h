// The one boundary to the operating system: window, presentation and pacing, events, input
// devices, sound device, message boxes, the executable's path and the file system.
// Two implementations: engine/sdl (the game) and engine/headless (tests and tools).
#pragma once

#include "engine/FileSystem.h"
#include "engine/Picture.h"
#include "engine/Surface.h"

#include <cstdint>
#include <string>

class TMixer;

// Windows virtual-key codes, the game's key vocabulary.
namespace VK {
constexpr int Back = 0x08, Tab = 0x09, Clear = 0x0C, Return = 0x0D, Shift = 0x10, Control = 0x11,
              Menu = 0x12, Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21,
              Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27,
              Down = 0x28, Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, LWin = 0x5B, RWin = 0x5C,
              Apps = 0x5D, Numpad0 = 0x60, Numpad1 = 0x61, Numpad2 = 0x62, Numpad4 = 0x64,
              Numpad6 = 0x66, Numpad8 = 0x68, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D,
              Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F2 = 0x71, F3 = 0x72, F13 = 0x7C,
              NumLock = 0x90, Scroll = 0x91;
// The punctuation keys, by their place on a US keyboard.
constexpr int Semicolon = 0xBA, Plus = 0xBB, Comma = 0xBC, Minus = 0xBD, Period = 0xBE,
              Slash = 0xBF, Backquote = 0xC0, LeftBracket = 0xDB, Backslash = 0xDC,
              RightBracket = 0xDD, Quote = 0xDE, Less = 0xE2;
} // namespace VK

struct TEvent {
    enum TKind {
        None,
        Quit,
        KeyDown,   // Key, Repeat, Shift
        KeyUp,     // Key
        TextInput, // Text (UTF-8)
        MouseDown, // X, Y (back-buffer pixels), Button (1 left, 2 right, 3 middle)
        MouseUp,
        MouseMove,
        FocusGained,
        FocusLost,
        Expose, // the window needs its picture again
    };
    TKind Kind = None;
    int Key = 0;
    bool Repeat = false;
    bool Shift = false;
    int X = 0, Y = 0, Button = 0;
    std::string Text;
};

struct TJoystickState {
    bool Present = false;
    int AxisX = 0, AxisY = 0; // scaled to -1000 .. 1000
    uint32_t Buttons = 0;     // bit i: button i + 1
};

struct TMouseState {
    int DX = 0, DY = 0;   // relative motion since the previous read
    uint32_t Buttons = 0; // bit 0 left, bit 1 right, bit 2 middle
};

class TPlatform {
public:
    virtual ~TPlatform() = default;

    // Milliseconds from an arbitrary start, never going back.
    virtual uint64_t Milliseconds() = 0;
    // Takes the next pending event; false when none is pending.
    virtual bool PollEvent(TEvent& event) = 0;
    // Blocks until an event arrives (or timeoutMs passes); false on timeout.
    virtual bool WaitEvent(TEvent& event, int timeoutMs) = 0;

    // The game window: full screen, showing 800 x 600 frames. Caption "GameForm".
    virtual void OpenWindow(const std::string& caption, int width, int height) = 0;
    virtual void CloseWindow() = 0;
    // Shows the finished frame, then waits for the next frame slot (60 per second). changed,
    // when given, holds every part where frame may differ from the frame of the last Present:
    // nothing else needs looking at. Null: it may differ anywhere.
    virtual void Present(const TSurface& frame, const std::vector<TBox>* changed) = 0;
    // How many frame ticks are due now: more than 1 when the game has fallen behind its 60 a
    // second (the extra ones run without a picture). Always 1 where time is the caller's own.
    virtual int TicksDue() { return 1; }
    virtual void SetCursorVisible(bool visible) = 0;
    // Relative mouse mode for play (motion counted, pointer captured) or free pointer.
    virtual void SetMouseCaptured(bool captured) = 0;

    // The splash window: borderless, on top, at a screen position.
    virtual void ShowSplash(const TPicture& picture, int x, int y) = 0;
    virtual void HideSplash() = 0;

    // Input devices, read by the input component once per tick.
    virtual bool KeyHeld(int vk) = 0;
    virtual TJoystickState Joystick() = 0;
    virtual TMouseState Mouse() = 0;
    // Input states held by a script (bit i = state i); 0 on a real machine.
    virtual uint64_t ScriptedStates() { return 0; }

    // Opens the sound device and lets it pull from the mixer; false when there is none.
    virtual bool OpenAudio(TMixer& mixer) = 0;
    virtual void CloseAudio() = 0;
    // Told of every clip started, by list and item name (the headless twin records them).
    virtual void SoundStarted(const std::string& list, const std::string& item) {
        (void)list;
        (void)item;
    }

    // A modal message box with the error icon; returns when it is dismissed.
    virtual void ShowMessageBox(const std::string& caption, const std::string& text) = 0;

    virtual std::string ExecutablePath() = 0;
    virtual TFileSystem& Files() = 0;
};
