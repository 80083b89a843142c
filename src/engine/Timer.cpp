// The frame timer.
#include "engine/Timer.h"

void TDXTimer::SetEnabled(bool enabled, uint64_t now) {
    if (enabled && !FEnabled)
        FLast = now;
    FEnabled = enabled;
}

bool TDXTimer::Idle(uint64_t now, bool active) {
    if (!MayTick(active) || !OnTimer)
        return false;
    if (!FStarted) {
        FStarted = true;
        FLast = now;
    }
    uint64_t lag = now > FLast ? now - FLast : 0;
    FLast = now;
    if (lag < 1)
        lag = 1;
    if (lag > 0x7FFFFFFF)
        lag = 0x7FFFFFFF;
    OnTimer(int(lag));
    return true;
}
