// An up-down spinner bound to an edit: a horizontal pair of arrows that step the edit's number.
#pragma once

#include "options/ControlRect.h"
#include "options/Edit.h"

#include <cstdint>

// A spinner: its position within Min..Max, written into the edit it is bound to.
class TUpDown {
public:
    TUpDown(TControlRect bounds, TEdit& associate, int32_t min, int32_t max, int32_t position)
        : Bounds(bounds), Associate(associate), Min(min), Max(max), FPosition(position) {}

    const TControlRect Bounds;
    TEdit& Associate;
    const int32_t Min;
    const int32_t Max;
    int32_t Position() const { return FPosition; }

    // A click on an arrow: the edit's number becomes the position when it is valid and within
    // the range (otherwise the position stays), the position steps by one without leaving the
    // range, and the edit shows it as plain digits.
    void Click(bool up);
    // The two arrows: the left one steps down, the right one up.
    TControlRect DownArrow() const { return {Bounds.X, Bounds.Y, Bounds.W / 2, Bounds.H}; }
    TControlRect UpArrow() const {
        return {Bounds.X + Bounds.W / 2, Bounds.Y, Bounds.W - Bounds.W / 2, Bounds.H};
    }

private:
    int32_t FPosition;
};
