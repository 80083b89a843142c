// A fruit pickup: falls from a kind-8 block; caught, it scores and changes the game.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// A fruit: 1 cherry, 2 apple, 0 a fruit without effect beyond its score.
class TBonus : public TImageSprite {
public:
    explicit TBonus(TSpriteEngine& engine);
    int16_t Kind = 0;
    void OnMove(int LagCount) override;
    void OnCollision(TSprite* Other, bool& Done) override;
    const char* ClassName() const override { return "TBonus"; }
};
