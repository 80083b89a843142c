// The frame pacer on the real clock.
#include "engine/sdl/FramePacer.h"

#include <SDL.h>

#include <thread>

int64_t TFramePacer::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(TClock::now().time_since_epoch())
        .count();
}

void TFramePacer::SleepUntil(int64_t when) {
    const int64_t leftMs = (when - Now()) / 1'000'000;
    if (leftMs > 2)
        SDL_Delay(Uint32(leftMs - 1));
    std::this_thread::sleep_until(TClock::time_point(
        std::chrono::duration_cast<TClock::duration>(std::chrono::nanoseconds(when))));
}

int TFramePacer::Wait() {
    const TFrameSchedule::TStep step = FSchedule.AfterPresent(FPresentStart, Now());
    if (step.WakeAt > Now())
        SleepUntil(step.WakeAt);
    return step.Ticks;
}
