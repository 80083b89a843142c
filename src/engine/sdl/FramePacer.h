// Paces the game at 60 ticks a second whatever the display does: a fixed schedule of 1/60 s
// slots, one sleep until the next slot after each present, and catch-up ticks (run without a
// picture) when the game has fallen behind. Vsync, where asked for, only lines the presents up
// with the display's blanks; it is given up where it costs frames or shows them unevenly.
#pragma once

#include <cstdint>

// The pacing decisions alone, on an injected clock (nanoseconds), so that tests can run them
// against simulated displays.
class TFrameSchedule {
public:
    // At most this many ticks for one frame (one drawn, the others to catch up).
    static constexpr int MaxTicks = 4;
    // Ticks a stall left owing are repaid at most this many a frame beside the frame's own, so
    // that the game comes back to its 60 a second over the following frames without a jump.
    static constexpr int RepaidPerFrame = 1;
    // Owing more than this (half a second), the program was stopped rather than slow: the debt
    // is dropped and the schedule starts again from now, so that the game slows rather than
    // races through every missed slot.
    static constexpr int MostOwed = 30;
    // Presents judged together for the vsync decision.
    static constexpr int Window = 60;
    // Frames in a window that may cost a blank (a present waiting longer than a slot, or a
    // frame's own work longer than one) before vsync is dropped.
    static constexpr int SlowPresentsAllowed = 4;

    explicit TFrameSchedule(int framesPerSecond)
        : FPeriod(1'000'000'000 / (framesPerSecond > 0 ? framesPerSecond : 60)) {}

    int64_t Period() const { return FPeriod; }
    // Starts again (a new window or renderer); vsync: whether presents wait for a blank.
    void Restart(bool vsync) {
        FVsync = vsync;
        FStarted = false;
        FDropVsync = false;
        FOwed = 0;
        StartWindow();
    }
    bool Vsync() const { return FVsync; }

    // A present begins at presentStart and has returned at now. Gives the moment to sleep
    // until (now or earlier: none) and how many ticks are due when it comes.
    struct TStep {
        int64_t WakeAt;
        int Ticks;
    };
    TStep AfterPresent(int64_t presentStart, int64_t now);
    // True once, when the presents have shown that waiting for the blank costs frames (a
    // display slower than 60 Hz, presents that span two blanks, frames longer than a blank) or
    // shows them unevenly (a display whose real rate is not the one it reports).
    bool TakeDropVsync() {
        const bool drop = FDropVsync;
        FDropVsync = false;
        return drop;
    }

private:
    void JudgeVsync(int64_t presentStart, int64_t now);
    void StartWindow() {
        FPresents = FSlowPresents = FOnTimePresents = 0;
        FPhaseLow = FPhaseHigh = 0;
    }
    // The ticks for a frame that is due now: its own slots and a share of what is owed.
    TStep Late(int64_t now);

    int64_t FPeriod;
    bool FVsync = false;
    bool FStarted = false;
    bool FDropVsync = false;
    int64_t FNext = 0;       // when the next slot begins
    int64_t FFrameStart = 0; // when the ticks of the frame now presented began
    bool FOnTime = false;    // that frame began at its slot, after a sleep
    int FOwed = 0;           // ticks due but not run yet
    // The window of presents being judged: how many, how many cost a blank, and where in their
    // slot the ones that began on time returned (the earliest and latest, in nanoseconds).
    int FPresents = 0, FSlowPresents = 0, FOnTimePresents = 0;
    int64_t FPhaseLow = 0, FPhaseHigh = 0;
};

// The schedule on the real clock (CLOCK_MONOTONIC). Sleeps once a frame, never spins.
class TFramePacer {
public:
    explicit TFramePacer(int framesPerSecond) : FSchedule(framesPerSecond) {}

    // Whether each present waits for a vertical blank.
    void SetVsync(bool vsync) { FSchedule.Restart(vsync); }
    bool Vsync() const { return FSchedule.Vsync(); }

    // Runs right before a present.
    void PresentBegins() { FPresentStart = Now(); }
    // Runs right after a present: waits until the next tick may run, and returns how many are
    // due then (more than one when the game has fallen behind).
    int Wait();
    // True once when vsync should be turned off: the schedule paces by the clock from then on.
    bool DropVsync() { return FSchedule.TakeDropVsync(); }

    // The monotonic clock in nanoseconds, and one absolute sleep until a moment on it.
    static int64_t Now();
    static void SleepUntil(int64_t when);

private:
    TFrameSchedule FSchedule;
    int64_t FPresentStart = 0;
};
