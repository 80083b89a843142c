// The start logo.
#include "sprites/StartLogo.h"

#include "game/Game.h"

#include <exception>

TLogo::TLogo(TSpriteEngine& engine) : TImageSprite(engine) {
    SetImage(GameForm->DXLogoImage.Find("StartLogo"));
    CheckCollisions();
}

void TGameForm::ShowStartLogo() {
    auto* logo = new TLogo(DXSpriteEngine);
    logo->SetImage(DXLogoImage.Find("StartLogo"));
    logo->X = 200;
    logo->Y = 0;
    logo->SetZ(-1);
}

void TLogo::OnMove(int LagCount) {
    (void)LagCount;
    TGameForm& game = *GameForm;
    if (!game.LogoLeaving) {
        game.RestPanel(*this, [](const TGameForm& g) { return !g.LogoLeaving; });
        return;
    }
    Y -= 4;
    if (Y < -(Height + 10)) {
        MarkDead();
        // Play starts even when the map fails: the error is reported once these steps are done.
        std::exception_ptr failure = game.LayOutAfterPanel();
        game.LogoLeaving = false;
        game.Playing = true;
        if (failure)
            std::rethrow_exception(failure);
    }
}
