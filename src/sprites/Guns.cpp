// Gun pickups.
#include "sprites/Guns.h"

#include "game/Game.h"
#include "sprites/Player.h"

TGuns::TGuns(TSpriteEngine& engine) : TImageSprite(engine) {
    SetImage(GameForm->DXBonusImage.Find("GT001"));
    PixelTest = false;
}

void TGameForm::DropGun() {
    auto* pickup = new TGuns(DXSpriteEngine);
    static const char* const Pictures[5] = {nullptr, "GT001", "GT002", "GT003", "GT004"};
    if (DropKind >= 1 && DropKind <= 4) {
        pickup->Image = &DXBonusImage.Find(Pictures[DropKind]);
        pickup->Kind = int16_t(DropKind);
    }
    pickup->Width = pickup->Image->FrameWidth();
    pickup->Height = pickup->Image->FrameHeight();
    pickup->X = DropX;
    pickup->Y = DropY;
    pickup->SetZ(9);
}

void TGuns::OnMove(int LagCount) {
    TImageSprite::OnMove(LagCount);
    if (Y < GameForm->H() + 30)
        Y += 2;
    else
        MarkDead();
    CheckCollisions();
}

void TGuns::OnCollision(TSprite* Other, bool& Done) {
    if (dynamic_cast<TPlayer*>(Other)) {
        GameForm->GunType = Kind;
        MarkDead();
    }
    Done = false;
}
