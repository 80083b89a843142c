// The help panel: slides down while help is shown and back up when it is not.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// The help panel.
class THelp : public TImageSprite {
public:
    explicit THelp(TSpriteEngine& engine);
    void OnMove(int LagCount) override;
    const char* ClassName() const override { return "THelp"; }
};

// One step of a panel coming down: rest at the top edge, else 4 pixels lower.
void SlidePanelDown(TImageSprite& panel);
