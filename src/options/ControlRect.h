// The place of a control on the options dialog: left, top, width and height in client pixels.
#pragma once

// A control's rectangle in the dialog's client coordinates.
struct TControlRect {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    bool Contains(int x, int y) const { return x >= X && y >= Y && x < X + W && y < Y + H; }
    // The rectangle shrunk by d pixels on every side.
    constexpr TControlRect Inset(int d) const { return {X + d, Y + d, W - 2 * d, H - 2 * d}; }
};
