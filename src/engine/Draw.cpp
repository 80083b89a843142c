// The display component.
#include "engine/Draw.h"

#include "engine/Platform.h"

#include <algorithm>

TDXDraw::TDXDraw(TPlatform& platform, int width, int height)
    : Width(width), Height(height), Surface(width, height), FPlatform(platform), FCanvas(Surface),
      FPresented(width, height) {}

void TDXDraw::Initialize() {
    if (FInitialized)
        return;
    FInitialized = true;
    // The surfaces are rebuilt even when initialisation stops with an error, so whatever was
    // loaded before it can be drawn.
    struct TRestore {
        TDXDraw& Draw;
        ~TRestore() {
            if (Draw.OnRestoreSurface)
                Draw.OnRestoreSurface();
        }
    } restore{*this};
    if (OnInitialize)
        OnInitialize();
}

void TDXDraw::Finalize() {
    if (!FInitialized || FFinalizing)
        return;
    FFinalizing = true;
    if (OnFinalize)
        OnFinalize();
    FInitialized = false;
}

bool TDXDraw::OverlayShown() const {
    for (const TOverlay& overlay : Overlays)
        if (overlay.Shown && overlay.Shown())
            return true;
    return false;
}

void TDXDraw::ReadLooks(std::vector<uint64_t>& looks) const {
    looks.resize(Overlays.size());
    for (size_t i = 0; i < Overlays.size(); ++i) {
        const TOverlay& overlay = Overlays[i];
        const bool shown = overlay.Shown && overlay.Shown();
        looks[i] = shown ? (overlay.Look ? overlay.Look() : 0) << 1 | 1 : 0;
    }
}

void TDXDraw::RefreshOverlays() {
    if (!CanDraw() || FFlips == 0)
        return;
    ReadLooks(FLooksNow);
    if (FLooksNow != FPresentedLooks)
        Repaint();
}

int TDXDraw::TicksDue() const {
    return FPlatform.TicksDue();
}

void TDXDraw::Flip() {
    ++FFlips;
    Repaint();
}

void TDXDraw::Repaint() {
    // Nothing writes the back buffer between a flip and the next tick's clear, so it still
    // holds the last frame here.
    ReadLooks(FPresentedLooks);
    FChanges.clear();
    Surface.TakeChanges(FChanges);
    // Overlays may paint anywhere: a frame with them, or the first after one, is told as
    // changed everywhere.
    const bool overlaid = OverlayShown();
    const bool told = !overlaid && !FOverlaid;
    FOverlaid = overlaid;
    if (!overlaid) {
        FPlatform.Present(Surface, told ? &FChanges : nullptr);
        return;
    }
    std::copy(Surface.Pixels.begin(), Surface.Pixels.end(), FPresented.Pixels.begin());
    for (TOverlay& overlay : Overlays)
        if (overlay.Shown && overlay.Shown())
            overlay.Paint(FPresented);
    FPlatform.Present(FPresented, nullptr);
}
