// A real game with the options dialog reachable: opening it with F2, and mouse, key and text
// events delivered through the message loop as the real program delivers them.
#pragma once

#include "GameFixture.h"

#include "engine/Platform.h"
#include "options/Options.h"
#include "sprites/GameOver.h"

#include <cstdlib>
#include <string>
#include <vector>

class OptionsFixture : public GameFixture {
protected:
    TControlForm& Dialog() { return *Run->Program->Control; }
    TApplication& App() { return Run->Program->App; }

    // F2 in the game window; the dialog must then be open.
    void Open() {
        Key(VK::F2);
        ASSERT_TRUE(Dialog().IsOpen());
    }
    void Send(const TEvent& event) { App().Dispatch(event); }
    // A key going down (repeat: the key's auto-repeat while it is held) and coming up.
    void SendKey(int vk, bool shift = false, bool repeat = false) {
        TEvent e;
        e.Kind = TEvent::KeyDown;
        e.Key = vk;
        e.Shift = shift;
        e.Repeat = repeat;
        Send(e);
    }
    void SendKeyUp(int vk) {
        TEvent e;
        e.Kind = TEvent::KeyUp;
        e.Key = vk;
        Send(e);
    }
    void Type(const std::string& text) {
        TEvent e;
        e.Kind = TEvent::TextInput;
        e.Text = text;
        Send(e);
    }
    // Mouse events at a place of the dialog's client area (sent in screen pixels).
    void Mouse(TEvent::TKind kind, int x, int y) {
        TEvent e;
        e.Kind = kind;
        e.X = Dialog().Left + x;
        e.Y = Dialog().Top + y;
        e.Button = kind == TEvent::MouseMove ? 0 : 1;
        Send(e);
    }
    void Click(int x, int y) {
        Mouse(TEvent::MouseMove, x, y);
        Mouse(TEvent::MouseDown, x, y);
        Mouse(TEvent::MouseUp, x, y);
    }
    // A pixel of the presented frame at a place of the dialog's client area.
    TRGB DialogPixel(int x, int y) { return Pixel(Dialog().Left + x, Dialog().Top + y); }
    static bool Near(TRGB a, TRGB b, int tolerance = 8) {
        return std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
               std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
               std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
    }
    // The pixels of a control's rectangle in the presented frame.
    std::vector<TRGB> Area(const TControlRect& r) {
        std::vector<TRGB> pixels;
        for (int y = r.Y; y < r.Y + r.H; ++y)
            for (int x = r.X; x < r.X + r.W; ++x)
                pixels.push_back(DialogPixel(x, y));
        return pixels;
    }
    bool AreaHas(const TControlRect& r, TRGB colour, int tolerance) {
        for (TRGB p : Area(r))
            if (Near(p, colour, tolerance))
                return true;
        return false;
    }
    // The middle of a control.
    static int MidX(const TControlRect& r) { return r.X + r.W / 2; }
    static int MidY(const TControlRect& r) { return r.Y + r.H / 2; }

    std::string SpeedFile() { return Dir.Read("System/BallSpeed/Speed.txt"); }
    std::string LevelsFile() { return Dir.Read("System/Levels/Levels.txt"); }
    int AliveBlocks() { return int(Alive<TBlock>().size()); }
    int AlivePanels() { return int(Alive<TGameOver>().size()); }
    // Ticks until the game-over panels have all gone (or a limit).
    void TickUntilNoPanel() {
        for (int i = 0; i < 1000 && AlivePanels() > 0; ++i)
            Tick();
        ASSERT_EQ(AlivePanels(), 0);
    }
};
