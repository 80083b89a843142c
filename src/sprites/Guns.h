// A gun pickup: falls from a kind-7 block; the paddle catches it to change gun.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// A gun pickup.
class TGuns : public TImageSprite {
public:
    explicit TGuns(TSpriteEngine& engine);
    int16_t Kind = 0;
    void OnMove(int LagCount) override;
    void OnCollision(TSprite* Other, bool& Done) override;
    const char* ClassName() const override { return "TGuns"; }
};
