// The boss: its walk after the paddle, its bombs, and the damage shots do.
#include "sprites/Boss.h"

#include "engine/Random.h"
#include "game/Field.h"
#include "game/Game.h"
#include "sprites/Laser.h"
#include "sprites/Player.h"

int32_t BossDamage(int gunType) {
    static const int32_t Damage[5] = {0, 100, 150, 200, 300};
    return gunType >= 1 && gunType <= 4 ? Damage[gunType] : 0;
}

TBoss::TBoss(TSpriteEngine& engine) : TImageSprite(engine) {
    TPictureCollectionItem& item = GameForm->DXBossImageList.Find("Boss1");
    SetImage(item);
    PixelTest = true;
    FrameCount = item.PatternCount();
    FrameLooped = true;
    FrameSpeed = 0.015;
    Hits = 1000;
    CheckCollisions();
}

void TGameForm::SpawnBoss() {
    auto* boss = new TBoss(DXSpriteEngine);
    boss->X = RandomInt(600);
    boss->Y = 2;
    boss->SetZ(Field::PlayLayer);
}

void TBoss::OnMove(int LagCount) {
    TImageSprite::OnMove(LagCount);
    TGameForm& game = *GameForm;
    // Without a paddle there is nothing to follow: the boss stands still and drops nothing.
    if (TPlayer* paddle = game.Player.Get()) {
        const double p = paddle->X;
        const double pw = paddle->Width;
        const double r = Field::RightWall(game.W(), Width);
        if (X >= r || p + pw <= X)
            X -= BossStep;
        if (X <= BossLeftLimit || X <= p)
            X += BossStep;
        if (p == X) {
            game.BombX = X + Width - 70;
            game.BombY = Y + Height + 10;
            if (game.BallInPlay)
                game.DropBomb();
        }
    }
    CheckCollisions();
}

void TBoss::OnCollision(TSprite* Other, bool& Done) {
    if (auto* shot = dynamic_cast<TLaser*>(Other)) {
        shot->ExplodeShot();
        Hits -= BossDamage(GameForm->GunType);
        if (Hits <= 0) {
            GameForm->BossAlive = false;
            MarkDead();
        }
    }
    Done = false;
}
