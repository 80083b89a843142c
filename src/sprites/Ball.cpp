// The ball: serving, moving, walls, the loss at the bottom, and its hits on boss, blocks and
// paddle.
#include "sprites/Ball.h"

#include "engine/Convert.h"
#include "engine/Random.h"
#include "game/Field.h"
#include "game/Game.h"
#include "sprites/Block.h"
#include "sprites/Boss.h"
#include "sprites/Player.h"

TBall::TBall(TSpriteEngine& engine) : TImageSprite(engine) {
    PixelTest = false;
    Image = &GameForm->DXImageList.Find("Ball1");
    Height = Image->FrameHeight();
}

void TBall::SetMotion(const TBallMotion& motion) {
    X = motion.X;
    Y = motion.Y;
    DX = motion.DX;
    DY = motion.DY;
}

void MoveBall(TBallMotion& ball) {
    ball.Y += ball.DY;
    ball.X += ball.DX;
}

bool BounceOffWalls(TBallMotion& ball, int width, int fieldWidth, int32_t fastSpeed) {
    if (ball.X <= Field::LeftWall) {
        ball.X = Field::LeftStop;
        ball.DX = Negate32(ball.DX);
    }
    if (ball.X >= Field::RightWall(fieldWidth, width)) {
        ball.X = Field::RightStop(fieldWidth, width);
        ball.DX = Negate32(ball.DX);
    }
    if (ball.Y > 1)
        return false;
    ball.DY = fastSpeed;
    ball.DX = ball.DX < 0 ? Negate32(fastSpeed) : fastSpeed;
    return true;
}

void BounceOffBlock(TBallMotion& ball, int left, int right) {
    if (ball.X <= left)
        ball.DX = Negate32(ball.DX);
    else if (ball.X < right)
        ball.DY = Negate32(ball.DY);
    else
        ball.DX = Negate32(ball.DX);
}

bool BlockDrops(int32_t kind) {
    return kind == 4 || kind == 7 || kind == 8;
}

void ClampDropX(TBallMotion& ball, int displayWidth) {
    if (ball.X >= Field::DropRightmost(displayWidth))
        ball.X = Field::DropRightmost(displayWidth);
}

void BounceOffPaddle(TBallMotion& ball, int left, int right) {
    if (ball.X - left < PaddleEdge) {
        if (ball.DX > 0)
            ball.DX = Negate32(ball.DX);
    } else if (right - ball.X < PaddleEdge) {
        if (ball.DX < 0)
            ball.DX = Negate32(ball.DX);
    }
    ball.DY = Negate32(ball.DY);
}

int PaddleSpotFor(int dir, int32_t dx, int width) {
    // Left: the left end's zone, or anywhere short of the right end's when already going left.
    if (dir < 0)
        return dx < 0 ? width - PaddleEdge : PaddleEdge - 1;
    // Right: the right end's zone, or anywhere past the left end's when already going right.
    return dx > 0 ? PaddleEdge : width - PaddleEdge + 1;
}

void TGameForm::ServeBalls() {
    for (int i = 1; i <= BallCount && i < int(Balls.size()); ++i) {
        auto* ball = new TBall(DXSpriteEngine);
        Balls[size_t(i)] = ball;
        ball->SetImage(DXImageList.Find("Ball1"));
        ball->Y = ServeY;
        ball->X = RandomInt(SurfaceW() - 220);
        ball->SetZ(Field::PlayLayer);
        ball->DX = SlowSpeed;
        ball->DY = SlowSpeed;
        if (RandomInt(2) == 0)
            ball->DX = Negate32(ball->DX);
    }
}

void TBall::OnMove(int LagCount) {
    TImageSprite::OnMove(LagCount);
    TGameForm& game = *GameForm;
    if (game.BallMode == 1) {
        TBallMotion motion = Motion();
        MoveBall(motion);
        SetMotion(motion);
    } else if (TPlayer* player = game.Player.Get()) {
        X = double(HoldOffset + player->X);
        Y = player->Y - Height;
    }
    // A held ball whose paddle is gone keeps its place until there is a paddle again.

    TBallMotion motion = Motion();
    const bool top = BounceOffWalls(motion, Width, game.SurfaceW(), game.FastSpeed);
    SetMotion(motion);
    if (top)
        game.PlaySound(game.DXWaveList, "Tick");
    if (Y > game.SurfaceH()) {
        game.Score = int32_t(int64_t(game.Score) - 100);
        game.LifeEnergy = Wrap32(int64_t(game.LifeEnergy) - 20);
        if (game.LifeEnergy < 0)
            game.LifeEnergy = 0;
        MarkDead();
        game.BallInPlay = false;
        game.PaddleMode = 1;
        game.BallMode = 1;
        if (game.LifeEnergy <= 100)
            game.BallLost();
    }
    CheckCollisions();
}

// The ball's hit on a block: one hit off, break at none left, bounce, the kind's drop, and the
// end of the level when no block is left.
static void HitBlock(TBall& ball, TBlock& block) {
    TGameForm& game = *GameForm;
    block.Hits -= 1;
    if (block.Hits <= 0)
        game.BreakBlock(block);

    TBallMotion motion = ball.Motion();
    BounceOffBlock(motion, block.Left(), block.Right());
    if (BlockDrops(block.Kind))
        ClampDropX(motion, game.W());
    ball.SetMotion(motion);

    auto pickup = [&](int kinds, void (TGameForm::*drop)()) {
        game.DropKind = RandomInt(kinds);
        game.DropX = ball.X;
        game.DropY = ball.Y;
        (game.*drop)();
    };
    if (block.Kind == 4) {
        game.BombX = ball.X;
        game.BombY = ball.Y;
        game.DropBomb();
    } else if (block.Kind == 7) {
        pickup(5, &TGameForm::DropGun);
    } else if (block.Kind == 8) {
        pickup(3, &TGameForm::DropBonus);
    }

    if (game.BlockCount - game.BrokenCount <= 0) {
        ball.Y = game.SurfaceH() + 40;
        game.NextLevel();
    }
}

void TBall::OnCollision(TSprite* Other, bool& Done) {
    TGameForm& game = *GameForm;
    if (auto* boss = dynamic_cast<TBoss*>(Other)) {
        boss->MarkDead();
        game.BossAlive = false;
        game.Score = int32_t(int64_t(game.Score) + 500);
    }
    if (auto* block = dynamic_cast<TBlock*>(Other))
        HitBlock(*this, *block);
    if (auto* paddle = dynamic_cast<TPlayer*>(Other)) {
        if (game.PaddleMode == 3) {
            HoldOffset = (long double)X - (long double)paddle->X;
            DY = 0;
            game.BallMode = 2;
        }
        TBallMotion motion = Motion();
        BounceOffPaddle(motion, paddle->Left(), paddle->Right());
        SetMotion(motion);
        if (game.BallMode != 2)
            game.PlaySound(game.DXWaveList, "Tick");
    }
    Done = false;
}
