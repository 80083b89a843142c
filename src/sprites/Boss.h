// The boss: patrols the top, follows the paddle, drops bombs, worn down by shots.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// The boss turns right once its step has taken it to this X or further left; its right limit is
// the playfield's right wall (Field::RightWall), where it turns left.
constexpr int BossLeftLimit = 10;
// Pixels the boss walks in a move, left or right.
constexpr int BossStep = 2;

// The boss.
class TBoss : public TImageSprite {
public:
    explicit TBoss(TSpriteEngine& engine);
    int32_t Hits = 0;
    void OnMove(int LagCount) override;
    void OnCollision(TSprite* Other, bool& Done) override;
    const char* ClassName() const override { return "TBoss"; }
};

// Damage a shot does to the boss with the gun in use.
int32_t BossDamage(int gunType);
