// Paces the game at 60 ticks a second whatever the display does: a fixed schedule of 1/60 s
// slots, a sleep until the next one after each present, and catch-up ticks (run without a
// picture) when the game has fallen behind. Vsync, where asked for, only lines the presents up
// with the display's blanks; it is given up when presents keep taking longer than a slot.
#pragma once

#include <chrono>
#include <cstdint>

// The pacing decisions alone, on an injected clock (nanoseconds), so that tests can run them
// against simulated displays.
class TFrameSchedule {
public:
    // At most this many ticks for one frame (one drawn, the others to catch up); further
    // behind, the schedule starts again from now and the game slows rather than jumps.
    static constexpr int MaxTicks = 4;
    // Presents judged together for the vsync decision.
    static constexpr int Window = 60;
    // Presents in a window that may take more than a slot's length before vsync is dropped.
    static constexpr int SlowPresentsAllowed = 4;

    explicit TFrameSchedule(int framesPerSecond)
        : FPeriod(1'000'000'000 / (framesPerSecond > 0 ? framesPerSecond : 60)) {}

    int64_t Period() const { return FPeriod; }
    // Starts again (a new window or renderer); vsync: whether presents wait for a blank.
    void Restart(bool vsync) {
        FVsync = vsync;
        FStarted = false;
        FPresents = FSlowPresents = 0;
        FDropVsync = false;
    }
    bool Vsync() const { return FVsync; }

    // A present begins at presentStart and has returned at now. Gives the moment to sleep
    // until (now or earlier: none) and how many ticks are due when it comes.
    struct TStep {
        int64_t WakeAt;
        int Ticks;
    };
    TStep AfterPresent(int64_t presentStart, int64_t now) {
        if (!FStarted) {
            FStarted = true;
            FNext = now + FPeriod;
            return {now, 1};
        }
        if (FVsync)
            JudgeVsync(now - presentStart);
        if (now < FNext) {
            const int64_t wake = FNext;
            FNext += FPeriod;
            return {wake, 1};
        }
        // Late: every slot that has begun is a tick due.
        const int64_t slots = 1 + (now - FNext) / FPeriod;
        if (slots > MaxTicks) {
            FNext = now + FPeriod;
            return {now, MaxTicks};
        }
        FNext += slots * FPeriod;
        return {now, int(slots)};
    }
    // True once, when the presents have shown that waiting for the blank costs frames (a
    // display slower than 60 Hz, or presents that span two blanks).
    bool TakeDropVsync() {
        const bool drop = FDropVsync;
        FDropVsync = false;
        return drop;
    }

private:
    void JudgeVsync(int64_t presentTook) {
        // A present that waits longer than a whole slot for its blank has cost a frame.
        if (presentTook > FPeriod + FPeriod / 10)
            ++FSlowPresents;
        if (++FPresents < Window)
            return;
        if (FSlowPresents > SlowPresentsAllowed) {
            FVsync = false;
            FDropVsync = true;
        }
        FPresents = FSlowPresents = 0;
    }

    int64_t FPeriod;
    bool FVsync = false;
    bool FStarted = false;
    bool FDropVsync = false;
    int64_t FNext = 0; // when the next slot begins
    int FPresents = 0, FSlowPresents = 0;
};

// The schedule on the real clock. Sleeps, never spins: SDL_Delay for the bulk of a wait, then a
// sleep to the exact moment.
class TFramePacer {
public:
    using TClock = std::chrono::steady_clock;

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

private:
    static int64_t Now();
    static void SleepUntil(int64_t when);
    TFrameSchedule FSchedule;
    int64_t FPresentStart = 0;
};
