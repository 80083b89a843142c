// The game-over panel.
#include "sprites/GameOver.h"

#include "game/Field.h"
#include "game/Game.h"

#include <exception>

#include "sprites/Help.h"

TGameOver::TGameOver(TSpriteEngine& engine) : TImageSprite(engine) {
    SetImage(GameForm->DXLogoImage.Find("GameOver"));
    CheckCollisions();
}

void TGameForm::ShowGameOver() {
    auto* panel = new TGameOver(DXSpriteEngine);
    panel->SetImage(DXLogoImage.Find("GameOver"));
    panel->X = 200;
    panel->Y = -panel->Height - 2;
    panel->SetZ(Field::PanelLayer);
}

void TGameOver::OnMove(int LagCount) {
    (void)LagCount;
    TGameForm& game = *GameForm;
    if (game.GameOverShown) {
        SlidePanelDown(*this);
        if (Y == 0)
            game.RestPanel(*this, [](const TGameForm& g) { return g.GameOverShown; });
        return;
    }
    Y -= 4;
    if (!(Y < -(Height + 10)))
        return;
    MarkDead();
    game.GameOverShown = false;
    game.PlayerReady = true;
    game.Playing = true;
    // The next game starts even when its map fails; the error is reported after these steps.
    // A paddle made by an early Space is the one paddle of this life.
    std::exception_ptr failure = game.LayOutAfterPanel();
    game.ResetShips();
    if (!game.Player)
        game.CreatePlayer();
    if (failure)
        std::rethrow_exception(failure);
}
