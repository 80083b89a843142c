// Paces presented frames at a fixed rate: on the display's vertical blank where that runs at the
// rate, otherwise by sleeping until the next slot of a fixed schedule.
#pragma once

#include <chrono>

// Keeps presents to one per slot of 1/rate s. Sleeps, never spins: SDL_Delay for the bulk of a
// wait, then a sleep to the exact moment.
class TFramePacer {
public:
    using TClock = std::chrono::steady_clock;

    explicit TFramePacer(int framesPerSecond);

    // Whether each present already waits for a vertical blank at the frame rate.
    void SetVsync(bool vsync);
    bool Vsync() const { return FVsync; }

    // Runs right after a present: waits until the next frame may be made. Returns false once
    // presents on vsync have been seen returning much too soon, which means the blank does not
    // hold them back; the pacer has then gone over to its own schedule.
    bool Wait();

private:
    void SleepUntil(TClock::time_point when);

    TClock::duration FPeriod;
    bool FVsync = false;
    bool FStarted = false;
    TClock::time_point FNext; // the slot the next present belongs to
    TClock::time_point FLast; // when the previous wait ended
    int FEarlyPresents = 0;   // presents in a row on vsync that came back well inside a period
};
