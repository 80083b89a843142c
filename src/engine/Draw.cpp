// The display component.
#include "engine/Draw.h"

#include "engine/Platform.h"

#include <algorithm>

TDXDraw::TDXDraw(TPlatform& platform, int width, int height)
    : Width(width), Height(height), Surface(width, height), FPlatform(platform), FCanvas(Surface),
      FLastFrame(width, height), FPresented(width, height) {}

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

void TDXDraw::Flip() {
    ++FFlips;
    if (Overlays.empty()) {
        FPlatform.Present(Surface);
        return;
    }
    FLastFrame.Pixels = Surface.Pixels;
    Repaint();
}

void TDXDraw::Repaint() {
    if (FFlips == 0)
        FLastFrame.Pixels = Surface.Pixels;
    std::copy(FLastFrame.Pixels.begin(), FLastFrame.Pixels.end(), FPresented.Pixels.begin());
    for (auto& overlay : Overlays)
        overlay(FPresented);
    FPlatform.Present(FPresented);
}
