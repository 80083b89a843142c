// A bomb: falls toward the paddle; costs life energy at the bottom; explodes when shot.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// A falling bomb.
class TBomb : public TImageSprite {
public:
    explicit TBomb(TSpriteEngine& engine);
    int16_t Kind = 0;
    void OnMove(int LagCount) override;
    void OnCollision(TSprite* Other, bool& Done) override;
    // Turns the bomb into a falling explosion that touches nothing more.
    void Explode();
    const char* ClassName() const override { return "TBomb"; }
};
