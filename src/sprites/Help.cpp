// The help panel.
#include "sprites/Help.h"

#include "game/Field.h"
#include "game/Game.h"

THelp::THelp(TSpriteEngine& engine) : TImageSprite(engine) {
    SetImage(GameForm->DXLogoImage.Find("HelpPanel"));
    CheckCollisions();
}

void TGameForm::ShowHelp() {
    auto* panel = new THelp(DXSpriteEngine);
    panel->SetImage(DXLogoImage.Find("HelpPanel"));
    panel->X = 200;
    panel->Y = -panel->Height;
    panel->SetZ(Field::PanelLayer);
}

// Slides a panel one step toward rest at the top edge; the last step may overshoot 0 and is
// snapped back on the next tick.
void SlidePanelDown(TImageSprite& panel) {
    if (panel.Y >= 0)
        panel.Y = 0;
    else
        panel.Y += 4;
}

void THelp::OnMove(int LagCount) {
    (void)LagCount;
    if (GameForm->HelpShown) {
        SlidePanelDown(*this);
        if (Y == 0)
            GameForm->RestPanel(*this, [](const TGameForm& g) { return g.HelpShown; });
    } else {
        Y -= 4;
        if (Y < -(Height + 10))
            MarkDead();
    }
}
