// The display: an 800 x 600 RGB565 back buffer, its drawing canvas, the initialise and
// finalise events, and the flip that hands the finished frame to the platform.
#pragma once

#include "engine/Picture.h"
#include "engine/Surface.h"

#include <functional>
#include <vector>

class TPlatform;

// Solid-brush rectangles on the back buffer, without outline.
class TCanvas {
public:
    explicit TCanvas(TSurface& surface) : FSurface(surface) {}
    TRGB BrushColor = 0;
    // Fills x from x1 up to x2 and y from y1 up to y2 (the right and bottom edges excluded).
    void Rectangle(int x1, int y1, int x2, int y2) {
        FSurface.FillRect(x1, y1, x2, y2, To565(BrushColor));
    }

private:
    TSurface& FSurface;
};

class TDXDraw {
public:
    TDXDraw(TPlatform& platform, int width, int height);

    // The control's size (W and H of the game's computations) and its drawing surface.
    int Width;
    int Height;
    TSurface Surface;
    int SurfaceWidth() const { return Surface.Width; }
    int SurfaceHeight() const { return Surface.Height; }

    std::function<void()> OnInitialize;
    std::function<void()> OnFinalize;
    // Runs once, at the window's first showing: the surfaces come up, then OnInitialize.
    void Initialize();
    // Runs once, when the window goes: OnFinalize, then the display is released.
    void Finalize();
    bool Initialized() const { return FInitialized; }
    // Whether a frame can be drawn now (initialised and not finalising).
    bool CanDraw() const { return FInitialized && !FFinalizing; }
    // Called after OnInitialize, to rebuild every image item's surface from its picture.
    std::function<void()> OnRestoreSurface;

    void Fill(uint16_t colour) { Surface.Fill(colour); }
    TCanvas& Canvas() { return FCanvas; }
    void ReleaseCanvas() {}
    // Presents the back buffer, with every overlay drawn over it, and waits for the next slot.
    void Flip();
    // Presents the last flipped frame again with the overlays (when an overlay changed while
    // no tick runs, e.g. a dialog over a paused game).
    void Repaint();
    // Pictures drawn over each presented frame without touching the back buffer (dialogs):
    // while none is shown the back buffer is presented as it is, with no copy.
    struct TOverlay {
        std::function<bool()> Shown;
        std::function<void(TSurface&)> Paint;
        // What it shows while shown, as a number that changes with its picture (optional).
        std::function<uint64_t()> Look;
    };
    std::vector<TOverlay> Overlays;
    // Presents the last frame again when what the overlays show has changed since it was last
    // presented: for a screen on which no tick is coming (paused, in the background).
    void RefreshOverlays();
    // How many ticks the platform's schedule has due (more than 1 when the game fell behind).
    int TicksDue() const;

private:
    TPlatform& FPlatform;
    TCanvas FCanvas;
    TSurface FPresented;
    bool OverlayShown() const;
    // Each overlay's look: 0 while hidden.
    void ReadLooks(std::vector<uint64_t>& looks) const;
    std::vector<uint64_t> FPresentedLooks, FLooksNow;
    // The back buffer's changes since the last present, and whether that present had overlays.
    std::vector<TBox> FChanges;
    bool FOverlaid = false;
    bool FInitialized = false;
    bool FFinalizing = false;
    int FFlips = 0;
};
