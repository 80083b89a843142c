// The frame timer: raises a tick whenever the message loop is idle, with the lag count, the
// whole milliseconds since the previous tick (at least 1).
#pragma once

#include <cstdint>
#include <functional>

class TDXTimer {
public:
    std::function<void(int LagCount)> OnTimer;
    bool ActiveOnly = true;

    bool Enabled() const { return FEnabled; }
    // Enabling restarts the count, so the first tick after a pause has a small lag count.
    void SetEnabled(bool enabled, uint64_t now);
    // Called by the message loop when idle: runs one tick if enabled (and active when
    // ActiveOnly). Returns whether a tick ran.
    bool Idle(uint64_t now, bool active);
    // Whether a tick may run now: enabled, and active when ActiveOnly.
    bool MayTick(bool active) const { return FEnabled && (!ActiveOnly || active); }
    // Restarts the count (after the program was inactive).
    void Restart(uint64_t now) { FLast = now; }

private:
    bool FEnabled = true;
    bool FStarted = false;
    uint64_t FLast = 0;
};
