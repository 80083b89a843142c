// The game-over panel: comes down at the end of a game; once gone, starts the next.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// The game-over panel.
class TGameOver : public TImageSprite {
public:
    explicit TGameOver(TSpriteEngine& engine);
    void OnMove(int LagCount) override;
    const char* ClassName() const override { return "TGameOver"; }
};
