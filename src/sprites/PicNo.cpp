// Scoreboard digit cells and ship icons.
#include "sprites/PicNo.h"

#include "game/Game.h"

TPicNo::TPicNo(TSpriteEngine& engine) : TImageSprite(engine) {
    SetImage(GameForm->DXBorderImage.Find("No_0"));
    X = GameForm->W() - 170;
    Y = 68;
    SetZ(1);
}
