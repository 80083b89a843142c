// The frame pacer: a fixed slot schedule, or a check that vsync really holds the rate.
#include "engine/sdl/FramePacer.h"

#include <SDL.h>

#include <thread>

namespace {

// More than this many slots behind, the schedule starts again from now rather than hurrying
// through the missed slots.
constexpr int MaxSlotsLate = 2;
// Presents on vsync that return within half a period: this many in a row and vsync is not
// trusted (a queue of buffered frames explains two or three).
constexpr int EarlyPresentsAllowed = 8;

} // namespace

TFramePacer::TFramePacer(int framesPerSecond)
    : FPeriod(std::chrono::duration_cast<TClock::duration>(
          std::chrono::nanoseconds(1'000'000'000 / (framesPerSecond > 0 ? framesPerSecond : 60)))) {
}

void TFramePacer::SetVsync(bool vsync) {
    FVsync = vsync;
    FStarted = false;
    FEarlyPresents = 0;
}

void TFramePacer::SleepUntil(TClock::time_point when) {
    using std::chrono::milliseconds;
    auto left = std::chrono::duration_cast<milliseconds>(when - TClock::now());
    if (left > milliseconds(2))
        SDL_Delay(Uint32(left.count() - 1));
    std::this_thread::sleep_until(when);
}

bool TFramePacer::Wait() {
    TClock::time_point now = TClock::now();
    if (!FStarted) {
        FStarted = true;
        FNext = now + FPeriod;
        FLast = now;
        return true;
    }
    if (FVsync) {
        // The present has waited for the blank. One that came back far too early was not held:
        // make up the rest of the period here, and after a few give vsync up.
        if (now - FLast >= FPeriod / 2) {
            FLast = now;
            FEarlyPresents = 0;
            return true;
        }
        SleepUntil(FLast + FPeriod);
        FLast = TClock::now();
        if (++FEarlyPresents < EarlyPresentsAllowed)
            return true;
        FVsync = false;
        FNext = FLast + FPeriod;
        return false;
    }
    if (now > FNext + MaxSlotsLate * FPeriod) {
        FNext = now + FPeriod;
    } else {
        if (now < FNext)
            SleepUntil(FNext);
        FNext += FPeriod;
    }
    FLast = TClock::now();
    return true;
}
