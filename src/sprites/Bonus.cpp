// Fruit pickups.
#include "sprites/Bonus.h"

#include "engine/Convert.h"
#include "game/Field.h"
#include "game/Game.h"
#include "sprites/Ball.h"
#include "sprites/Player.h"

TBonus::TBonus(TSpriteEngine& engine) : TImageSprite(engine) {
    TPictureCollectionItem& item = GameForm->DXBonusImage.Find("Cherry");
    SetImage(item);
    PixelTest = false;
    FrameCount = item.PatternCount();
    FrameLooped = true;
    FrameSpeed = 0.015;
    CheckCollisions();
}

void TGameForm::DropBonus() {
    auto* fruit = new TBonus(DXSpriteEngine);
    if (DropKind == 1) {
        fruit->Image = &DXBonusImage.Find("Cherry");
        fruit->Kind = 1;
    } else if (DropKind == 2) {
        fruit->Image = &DXBonusImage.Find("Apple");
        fruit->Kind = 2;
    }
    fruit->Width = fruit->Image->FrameWidth();
    fruit->Height = fruit->Image->FrameHeight();
    fruit->X = DropX;
    fruit->Y = DropY;
    fruit->SetZ(Field::DropLayer);
}

void TBonus::OnMove(int LagCount) {
    TImageSprite::OnMove(LagCount);
    if (!(Y < GameForm->H() + 30))
        MarkDead();
    Y += 2;
    CheckCollisions();
}

void TBonus::OnCollision(TSprite* Other, bool& Done) {
    TGameForm& game = *GameForm;
    if (dynamic_cast<TPlayer*>(Other)) {
        game.Score = int32_t(int64_t(game.Score) + 100);
        auto refill = [](int32_t& energy) {
            energy = Wrap32(int64_t(energy) + 200);
            if (energy > 1000)
                energy = 1000;
        };
        if (Kind == 1) {
            game.Score = int32_t(int64_t(game.Score) + 100);
            refill(game.LifeEnergy);
            game.PaddleMode = 2;
            game.BallMode = 1;
            if (TBall* ball = game.Balls[1].Get()) {
                ball->DX = Negate32(ball->DX);
                ball->DY = Negate32(game.SlowSpeed);
            }
        } else if (Kind == 2) {
            game.Score = int32_t(int64_t(game.Score) + 200);
            refill(game.GunEnergy);
            game.PaddleMode = 3;
            game.BallMode = 1;
            if (TBall* ball = game.Balls[1].Get())
                ball->DY = Negate32(game.SlowSpeed);
        }
        MarkDead();
    }
    Done = false;
}
