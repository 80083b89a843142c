// A block of a level: found by the collision checks of balls and shots.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// A block: its kind fixes its picture, hits, score and drop.
class TBlock : public TImageSprite {
public:
    explicit TBlock(TSpriteEngine& engine);
    int32_t Kind = 0;
    int32_t Hits = 0;
    const char* ClassName() const override { return "TBlock"; }
};

// Hits a block of the kind takes, and what it scores when broken.
int32_t BlockHits(int32_t kind);
int32_t BlockScore(int32_t kind);
