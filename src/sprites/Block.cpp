// Blocks, the kind table, and breaking a block.
#include "sprites/Block.h"

#include "engine/Convert.h"
#include "game/Game.h"

namespace {
struct TKindEntry {
    int32_t Hits;
    int32_t Score;
};
// Kinds 1 to 9; kind 9 keeps the 0 hits every new block starts with, so one hit breaks it.
const TKindEntry KindTable[10] = {{0, 0}, {1, 10}, {1, 20}, {2, 30},  {1, 50},
                                  {3, 0}, {4, 60}, {5, 70}, {1, 100}, {0, 0}};
} // namespace

int32_t BlockHits(int32_t kind) {
    return kind >= 1 && kind <= 9 ? KindTable[kind].Hits : 0;
}
int32_t BlockScore(int32_t kind) {
    return kind >= 1 && kind <= 9 ? KindTable[kind].Score : 0;
}

TBlock::TBlock(TSpriteEngine& engine) : TImageSprite(engine) {
    PixelTest = false;
    SetImage(GameForm->DXImageList.Find("Block1"));
    SetZ(2);
}

// Destroys a block whose hits have run out: counts it, scores it and updates the scoreboard.
void TGameForm::BreakBlock(TBlock& block) {
    block.Collidable = false;
    BrokenCount += 1;
    PlaySound(DXWaveList, "Crash");
    Score = int32_t(int64_t(Score) + BlockScore(block.Kind));
    block.MarkDead();
    if (Score < 0)
        Score = 0;
    ShowNumber(2, W() - 176, 120, IntToStr(int64_t(BlockCount) - BrokenCount));
    ShowNumber(3, W() - 176, 54, IntToStr(Score));
}
