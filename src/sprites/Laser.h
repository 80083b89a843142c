// A shot: rises, blows up bombs, wears down the boss, and with gun 3 hits blocks.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// A shot of the paddle's gun.
class TLaser : public TImageSprite {
public:
    explicit TLaser(TSpriteEngine& engine);
    int32_t DY = 0;
    void OnMove(int LagCount) override;
    void OnCollision(TSprite* Other, bool& Done) override;
    // Turns the shot into an explosion that rises on and touches nothing more.
    void ExplodeShot();
    const char* ClassName() const override { return "TLaser"; }
};
