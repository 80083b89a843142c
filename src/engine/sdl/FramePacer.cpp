// The frame schedule's decisions and the pacer on the real clock.
#include "engine/sdl/FramePacer.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

TFrameSchedule::TStep TFrameSchedule::AfterPresent(int64_t presentStart, int64_t now) {
    if (!FStarted) {
        FStarted = true;
        FNext = now + FPeriod;
        FFrameStart = now;
        FOnTime = false;
        return {now, 1};
    }
    if (FVsync)
        JudgeVsync(presentStart, now);
    if (now >= FNext)
        return Late(now);
    // On time: one sleep to the next slot, and its tick with a share of what is owed.
    const int repaid = std::min(FOwed, RepaidPerFrame);
    FOwed -= repaid;
    const TStep step{FNext, 1 + repaid};
    FFrameStart = FNext;
    FOnTime = true;
    FNext += FPeriod;
    return step;
}

TFrameSchedule::TStep TFrameSchedule::Late(int64_t now) {
    // Every slot that has begun is a tick due; those beyond the frame's limit are owed.
    const int64_t slots = 1 + (now - FNext) / FPeriod;
    FFrameStart = now;
    FOnTime = false;
    if (FOwed + slots > MostOwed) {
        FOwed = 0;
        FNext = now + FPeriod;
        return {now, MaxTicks};
    }
    FNext += slots * FPeriod;
    const int ticks = int(std::min<int64_t>(MaxTicks, slots + std::min(FOwed, RepaidPerFrame)));
    FOwed = int(FOwed + slots - ticks);
    return {now, ticks};
}

void TFrameSchedule::JudgeVsync(int64_t presentStart, int64_t now) {
    // A present that waits longer than a whole slot for its blank, or a frame whose own work
    // outlasts a blank, has cost a frame: with vsync it is shown a blank later.
    if (now - presentStart > FPeriod + FPeriod / 10 || presentStart - FFrameStart > FPeriod)
        ++FSlowPresents;
    // Where a frame that began at its slot came back from its present: on a display that blanks
    // at the slots' rate (or a multiple of it) always at the same point of the slot. Where that
    // point wanders, the display's real interval is another than the one it reports, and its
    // blanks would show the frames unevenly.
    if (FOnTime) {
        const int64_t phase = now - FFrameStart;
        FPhaseLow = FOnTimePresents == 0 ? phase : std::min(FPhaseLow, phase);
        FPhaseHigh = FOnTimePresents == 0 ? phase : std::max(FPhaseHigh, phase);
        ++FOnTimePresents;
    }
    if (++FPresents < Window)
        return;
    const bool wandering = FOnTimePresents >= Window / 2 && FPhaseHigh - FPhaseLow > FPeriod / 4;
    if (FSlowPresents > SlowPresentsAllowed || wandering) {
        FVsync = false;
        FDropVsync = true;
    }
    StartWindow();
}

int64_t TFramePacer::Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void TFramePacer::SleepUntil(int64_t when) {
    const timespec at{time_t(when / 1'000'000'000), long(when % 1'000'000'000)};
    // A signal ends the sleep early; the moment stays the same.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

int TFramePacer::Wait() {
    const int64_t now = Now();
    const TFrameSchedule::TStep step = FSchedule.AfterPresent(FPresentStart, now);
    if (step.WakeAt > now)
        SleepUntil(step.WakeAt);
    return step.Ticks;
}
