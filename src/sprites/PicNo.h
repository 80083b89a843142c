// A scoreboard digit cell or ship icon.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// A digit cell or ship icon; it waits at the park position beneath the information panel until
// a number or ResetShips places it.
class TPicNo : public TImageSprite {
public:
    explicit TPicNo(TSpriteEngine& engine);
    const char* ClassName() const override { return "TPicNo"; }
};
