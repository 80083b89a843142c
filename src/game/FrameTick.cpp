// The frame tick: input, moves, the dead sweep, drawing, the status bars and the flip.
#include "game/Game.h"

#include "engine/Application.h"

namespace {
const TRGB Lime = RGB(0, 255, 0), Olive = RGB(128, 128, 0), Red = RGB(255, 0, 0);

// One energy bar: the more energy used up, the longer and warmer it grows leftward.
void DrawBar(TCanvas& canvas, int right, int32_t energy, int base, int top, int bottom) {
    int32_t length = base - energy / 5;
    if (length < 0)
        length = 0;
    if (length >= 50)
        canvas.BrushColor = Olive;
    if (length >= 120)
        canvas.BrushColor = Red;
    if (length > 153)
        length = 153;
    canvas.Rectangle(right - length, top, right, bottom);
}
} // namespace

void TGameForm::DXTimerTimer(int LagCount) {
    // A game that fell behind its 60 ticks a second (a slow frame, a present that missed its
    // blank) runs the missed ticks first without drawing them, so that play keeps its speed.
    // They run at once: the first takes the time since the last tick, the others 1 ms.
    const int due = DXDraw.TicksDue();
    for (int i = 1; i < due; ++i) {
        FrameTick(LagCount, false);
        LagCount = 1;
        // A tick may have stopped the timer or the display (the shut-down).
        if (!DXTimer.Enabled() || !DXDraw.CanDraw())
            return;
    }
    FrameTick(LagCount, true);
}

void TGameForm::RestPanel(TImageSprite& panel, TPanelRest stays) {
    if (panel.Resting())
        return;
    panel.SetResting(true);
    FRestingPanels.emplace_back(&panel, stays);
}

void TGameForm::WakePanels() {
    std::erase_if(FRestingPanels, [&](const auto& resting) {
        TImageSprite* panel = resting.first.Get();
        if (panel && resting.second(*this))
            return false;
        if (panel)
            panel->SetResting(false);
        return true;
    });
}

void TGameForm::FrameTick(int LagCount, bool draw) {
    struct TTold {
        TGameForm& Game;
        int Lag;
        ~TTold() {
            if (Game.Observer)
                Game.Observer->TickRan(Lag);
        }
    } told{*this, LagCount};
    if (Observer)
        Observer->TickStarting();
    if (!DXDraw.CanDraw())
        return;
    // Nothing reads the devices while a dialog is in front.
    DXInput.Update(Application ? Application->Active() && !Application->Modal() : true);
    WakePanels();
    try {
        DXSpriteEngine.MoveAll(LagCount);
    } catch (...) {
        // A sprite that marked itself dead before the error must never move again.
        DXSpriteEngine.SweepDead();
        ReportPending();
        throw;
    }
    DXSpriteEngine.SweepDead();
    // The back buffer cleared to 0 with every sprite drawn over it, redrawn only where
    // something changed since the last drawn tick (the bars of that tick included).
    if (draw)
        DXSpriteEngine.Redraw();
    if (Playing) {
        TCanvas& canvas = DXDraw.Canvas();
        if (draw) {
            canvas.BrushColor = Lime;
            DrawBar(canvas, W() - 18, GunEnergy, 174, 385, 395);
        }
        if (GunEnergy <= 0)
            GunType = 0;
        if (draw) {
            canvas.BrushColor = Lime;
            DrawBar(canvas, W() - 18, LifeEnergy, 177, 451, 461);
            DXDraw.ReleaseCanvas();
        }
    }
    if (draw)
        DXDraw.Flip();
    ReportPending();
}
