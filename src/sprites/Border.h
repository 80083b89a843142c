// A piece of the playfield frame: a still picture, drawn only.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// A frame piece; BuildPlayfield gives it its picture and place.
class TBorder : public TImageSprite {
public:
    explicit TBorder(TSpriteEngine& engine);
    const char* ClassName() const override { return "TBorder"; }
};
