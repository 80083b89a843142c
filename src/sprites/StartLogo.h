// The start logo: rests until dismissed, rises away and then starts the first game.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// The start logo.
class TLogo : public TImageSprite {
public:
    explicit TLogo(TSpriteEngine& engine);
    void OnMove(int LagCount) override;
    const char* ClassName() const override { return "TLogo"; }
};
