// The ball: bounces off walls, blocks and paddle, breaks blocks, is lost at the bottom.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// The ball of a serve.
class TBall : public TImageSprite {
public:
    explicit TBall(TSpriteEngine& engine);
    int32_t DX = 0;
    int32_t DY = 0;
    long double HoldOffset = 0; // while held: its X minus the paddle's X
    void OnMove(int LagCount) override;
    void OnCollision(TSprite* Other, bool& Done) override;
    const char* ClassName() const override { return "TBall"; }
};
