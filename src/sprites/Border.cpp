// Frame pieces.
#include "sprites/Border.h"

#include "game/Game.h"

TBorder::TBorder(TSpriteEngine& engine) : TImageSprite(engine) {
    SetImage(GameForm->DXBorderImage.Find("B001"));
    SetZ(20);
}
