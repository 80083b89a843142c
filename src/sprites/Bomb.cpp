// Bombs: dropping, falling, the cost at the bottom, and the explosion when shot.
#include "sprites/Bomb.h"

#include "engine/Convert.h"
#include "engine/Random.h"
#include "game/Field.h"
#include "game/Game.h"

#include <string>

TBomb::TBomb(TSpriteEngine& engine) : TImageSprite(engine) {
    TPictureCollectionItem& item = GameForm->DXImageList.Find("Bomb1");
    SetImage(item);
    PixelTest = true;
    FrameCount = item.PatternCount();
    FrameLooped = true;
    FrameSpeed = 0.015;
}

void TGameForm::DropBomb() {
    auto* bomb = new TBomb(DXSpriteEngine);
    bomb->PixelTest = false;
    bomb->Kind = int16_t(RandomInt(7));
    if (bomb->Kind >= 1 && bomb->Kind <= 6)
        bomb->Image = &DXImageList.Find("Bomb" + std::to_string(bomb->Kind));
    bomb->Width = bomb->Image->FrameWidth();
    bomb->Height = bomb->Image->FrameHeight();
    bomb->X = BombX;
    bomb->Y = BombY;
    bomb->SetZ(Field::DropLayer);
    bomb->FrameCount = bomb->Image->PatternCount();
    bomb->FrameLooped = true;
    bomb->FrameSpeed = 0.01;
}

void TBomb::OnMove(int LagCount) {
    TImageSprite::OnMove(LagCount);
    TGameForm& game = *GameForm;
    if (Y < game.H() + 20) {
        Y += 2;
    } else {
        MarkDead();
        game.LifeEnergy = Wrap32(int64_t(game.LifeEnergy) - 10);
    }
    CheckCollisions();
}

void TBomb::OnCollision(TSprite* Other, bool& Done) {
    (void)Other;
    Done = false;
}

void TBomb::Explode() {
    TGameForm& game = *GameForm;
    Collidable = false;
    TPictureCollectionItem& item = game.DXImageList.Find("Explosion02");
    SetImage(item);
    FrameCount = item.PatternCount();
    FrameLooped = false;
    FrameSpeed = 0.01;
    game.PlaySound(game.DXWaveList, "Crash");
}
