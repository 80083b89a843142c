// The paddle: creation, steering, pictures by mode and direction, firing and bomb hits.
#include "sprites/Player.h"

#include "engine/Convert.h"
#include "game/Field.h"
#include "game/Game.h"
#include "sprites/Bomb.h"
#include "sprites/Laser.h"

void TGameForm::CreatePlayer() {
    auto* paddle = new TPlayer(DXSpriteEngine);
    Player = paddle;
    paddle->PixelTest = false;
    paddle->SetImage(DXImageList.Find("Player1"));
    paddle->X = Field::PaddleStartX(W(), paddle->Width);
    paddle->Y = Field::PaddleY(H());
    paddle->SetZ(Field::PlayLayer);
    paddle->FrameCount = DXImageList.Find("Player1").PatternCount();
    paddle->FrameLooped = true;
    paddle->FrameSpeed = 0.01;
}

namespace {
// The paddle's pictures by mode: moving left, moving right, not moving.
const char* PaddlePicture(int mode, int direction) {
    static const char* const Pictures[3][3] = {{"Player3", "Player2", "Player1"},
                                               {"Player4", "Player4", "Player4"},
                                               {"Player5", "Player5", "Player5"}};
    if (mode < 1 || mode > 3)
        return nullptr;
    return Pictures[mode - 1][direction];
}
} // namespace

void TPlayer::OnMove(int LagCount) {
    TImageSprite::OnMove(LagCount);
    TGameForm& game = *GameForm;
    if (!game.Playing)
        return;
    int direction;
    if (game.DXInput.StateLeft()) {
        X -= game.GameSpeed;
        if (X <= Field::PaddleLeftmost)
            X = Field::PaddleLeftmost;
        direction = 0;
    } else if (game.DXInput.StateRight()) {
        X += game.GameSpeed;
        if (const char* name = PaddlePicture(game.PaddleMode, 1))
            Width = game.DXImageList.Find(name).FrameWidth();
        if (X >= Field::RightStop(game.SurfaceW(), Width))
            X = Field::RightStop(game.SurfaceW(), Width);
        direction = 1;
    } else {
        direction = 2;
    }
    if (const char* name = PaddlePicture(game.PaddleMode, direction))
        Image = &game.DXImageList.Find(name);
    if (game.DXInput.StateButton3()) {
        Fire();
        FireClock = int32_t(int64_t(FireClock) + LagCount);
    }
    CheckCollisions();
}

void TPlayer::OnCollision(TSprite* Other, bool& Done) {
    TGameForm& game = *GameForm;
    if (game.Playing && game.PlayerReady) {
        if (auto* bomb = dynamic_cast<TBomb*>(Other)) {
            static const int32_t Penalty[7] = {0, 100, 300, 500, 1000, 0, 0};
            int32_t penalty = bomb->Kind >= 0 && bomb->Kind <= 6 ? Penalty[bomb->Kind] : 0;
            game.Score = int32_t(int64_t(game.Score) - penalty);
            bomb->MarkDead();
            game.PlayerHit();
        }
    }
    Done = false;
}

namespace {
struct TGun {
    int32_t Cost;
    const char* Sound;
    const char* Image;
    bool PixelTest;
    int OffsetX[2];
    int Shots;
    int OffsetY;
    int32_t DY;
};
const TGun GunTable[5] = {
    {0, nullptr, nullptr, false, {0, 0}, 0, 0, 0},
    {5, "Shoot001", "Gun001", true, {68, 0}, 1, -32, -6},
    {10, "Shoot002", "Gun002", false, {68, 0}, 1, -42, -10},
    {20, "Shoot003", "Gun003", true, {60, 0}, 1, -70, -12},
    {15, "Shoot004", "Gun001", true, {6, 132}, 2, -24, -8},
};
} // namespace

void TPlayer::Fire() {
    TGameForm& game = *GameForm;
    if (int64_t(FireClock) - LastShot < 150)
        return;
    FireClock = int32_t(int64_t(FireClock) + 1);
    if (game.GunType >= 1 && game.GunType <= 4) {
        const TGun& gun = GunTable[game.GunType];
        game.GunEnergy = Wrap32(int64_t(game.GunEnergy) - gun.Cost);
        game.PlaySound(game.DXGunWave, gun.Sound);
        for (int i = 0; i < gun.Shots; ++i) {
            auto* shot = new TLaser(Engine);
            shot->PixelTest = gun.PixelTest;
            shot->SetImage(game.DXImageList.Find(gun.Image));
            shot->X = X + gun.OffsetX[i];
            shot->Y = Y + gun.OffsetY;
            shot->SetZ(-2);
            shot->DY = gun.DY;
        }
    }
    LastShot = FireClock;
}
