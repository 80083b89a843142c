// The paddle: steered by the input states, fires the gun, is hit by bombs.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// The paddle of the current life; CreatePlayer sets it up.
class TPlayer : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
    int32_t FireClock = 0;
    int32_t LastShot = 0;
    void OnMove(int LagCount) override;
    void OnCollision(TSprite* Other, bool& Done) override;
    // Fires a volley of the current gun when the fire interval has passed.
    void Fire();
    const char* ClassName() const override { return "TPlayer"; }
};
