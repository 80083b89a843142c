// Shots: rising, hitting blocks with gun 3, blowing up bombs, and exploding on the boss.
#include "sprites/Laser.h"

#include "game/Game.h"
#include "sprites/Block.h"
#include "sprites/Bomb.h"

TLaser::TLaser(TSpriteEngine& engine) : TImageSprite(engine) {
    PixelTest = false;
    TPictureCollectionItem& item = GameForm->DXImageList.Find("Gun001");
    SetImage(item);
    FrameCount = item.PatternCount();
    FrameLooped = true;
    FrameSpeed = 0.015;
}

void TLaser::OnMove(int LagCount) {
    TImageSprite::OnMove(LagCount);
    if (Y > 0)
        Y += DY;
    else
        MarkDead();
    CheckCollisions();
}

void TLaser::OnCollision(TSprite* Other, bool& Done) {
    TGameForm& game = *GameForm;
    if (auto* block = dynamic_cast<TBlock*>(Other); block && game.GunType == 3) {
        block->Hits -= 1;
        if (block->Hits <= 0)
            game.BreakBlock(*block);
        if (game.BlockCount - game.BrokenCount == 0)
            game.NextLevel();
    }
    if (auto* bomb = dynamic_cast<TBomb*>(Other)) {
        bomb->Explode();
        game.Score = int32_t(int64_t(game.Score) + 50);
    }
    Done = false;
}

void TLaser::ExplodeShot() {
    TGameForm& game = *GameForm;
    Collidable = false;
    TPictureCollectionItem& item = game.DXImageList.Find("Explosion01");
    SetImage(item);
    FrameCount = item.PatternCount();
    FrameLooped = true;
    FrameSpeed = 0.005;
    game.PlaySound(game.DXWaveList, "Crash");
}
