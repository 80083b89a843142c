// The frame schedule against simulated displays, on an injected clock: whatever the display's
// real and reported rates, however long its presents take and however slow some frames are,
// the game must make 60 ticks a second, and show its frames at even intervals where the
// display lets it.
#include "engine/sdl/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace {

constexpr int64_t Ms = 1'000'000; // nanoseconds

struct TDisplay {
    const char* Name;
    double RefreshHz;       // how often the display really blanks
    int ReportedHz;         // what it says it does (vsync is asked for at 59 to 61)
    int BlanksPerPresent;   // a vsync present returns at this blank after it is called
    bool VsyncCanBeDropped; // whether turning vsync off takes effect
    int SlowEvery;          // every n-th frame takes SlowMs to make (0: none)
    double SlowMs;
    double WorkMs; // a drawn tick's time otherwise; a tick without a picture takes a fifth
};

std::ostream& operator<<(std::ostream& out, const TDisplay& d) {
    return out << d.Name;
}

struct TOutcome {
    double TicksPerSecond = 0;
    int MostTicksInAFrame = 0;
    int Frames = 0;
    int CatchUpFrames = 0; // frames that ran more than one tick
    int BurstFrames = 0;   // frames that ran more than two
    bool VsyncAtEnd = false;
    // The intervals between frames shown after the first judgement of vsync (from 3 s on),
    // in milliseconds: the shortest and the longest.
    double ShortestInterval = 1e9, LongestInterval = 0;
    double Spread() const { return LongestInterval - ShortestInterval; }
};

constexpr double SettledAfter = 3.0; // seconds

// Plays the game's loop for the given time: the due ticks, one present, the pacer's wait.
TOutcome Simulate(const TDisplay& d, double seconds) {
    TFrameSchedule schedule(60);
    bool vsync = d.ReportedHz >= 59 && d.ReportedHz <= 61;
    schedule.Restart(vsync);
    const double blank = 1e9 / d.RefreshHz;
    const double phase = 3.1 * Ms; // the display's blanks do not start with the game
    // The blank'th blank after t.
    auto blankAfter = [&](int64_t t, int blanks) {
        const int64_t k = int64_t((double(t) - phase) / blank) + blanks;
        return int64_t(phase + double(k) * blank);
    };
    const int64_t end = int64_t(seconds * 1e9);
    int64_t now = 0, shown = -1;
    int due = 1;
    long ticks = 0;
    TOutcome o;
    while (now < end) {
        ++o.Frames;
        ticks += due;
        o.MostTicksInAFrame = std::max(o.MostTicksInAFrame, due);
        o.CatchUpFrames += due > 1;
        o.BurstFrames += due > 2;
        const bool slow = d.SlowEvery > 0 && o.Frames % d.SlowEvery == 0;
        now += int64_t(((slow ? d.SlowMs : d.WorkMs) + (due - 1) * d.WorkMs / 5) * Ms);
        const int64_t start = now;
        now = vsync ? blankAfter(now, d.BlanksPerPresent) : now + Ms / 5;
        // The frame is on the screen when its present returns.
        if (shown >= 0 && double(shown) >= SettledAfter * 1e9) {
            const double interval = double(now - shown) / double(Ms);
            o.ShortestInterval = std::min(o.ShortestInterval, interval);
            o.LongestInterval = std::max(o.LongestInterval, interval);
        }
        shown = now;
        const TFrameSchedule::TStep step = schedule.AfterPresent(start, now);
        if (schedule.TakeDropVsync() && d.VsyncCanBeDropped)
            vsync = false;
        EXPECT_LE(step.WakeAt - now, schedule.Period()) << "a wait longer than a slot";
        now = std::max(now, step.WakeAt);
        due = step.Ticks;
    }
    o.TicksPerSecond = double(ticks) / (double(now) / 1e9);
    o.VsyncAtEnd = vsync;
    return o;
}

class FramePacingTest : public ::testing::TestWithParam<TDisplay> {};

TEST_P(FramePacingTest, HoldsSixtyTicksASecondInEvenFrames) {
    const TDisplay& d = GetParam();
    const TOutcome o = Simulate(d, 30);
    EXPECT_NEAR(o.TicksPerSecond, 60.0, 0.3);
    EXPECT_LE(o.MostTicksInAFrame, TFrameSchedule::MaxTicks);
    // Where no frame is slow, the frames come at even intervals once vsync has been judged:
    // not a beat of short and long ones where the display's blanks fall against the slots.
    if (d.SlowEvery == 0) {
        EXPECT_LE(o.Spread(), 1000.0 / 60 / 8)
            << "frames from " << o.ShortestInterval << " to " << o.LongestInterval << " ms apart";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePacingTest,
    ::testing::Values(
        // Displays that say what they do.
        TDisplay{"Hz30", 30, 30, 1, true, 0, 0, 2}, TDisplay{"Hz50", 50, 50, 1, true, 0, 0, 2},
        TDisplay{"Hz60", 60, 60, 1, true, 0, 0, 2}, TDisplay{"Hz75", 75, 75, 1, true, 0, 0, 2},
        TDisplay{"Hz120", 120, 120, 1, true, 0, 0, 2},
        TDisplay{"Hz144", 144, 144, 1, true, 0, 0, 2},
        TDisplay{"Hz165", 165, 165, 1, true, 0, 0, 2},
        TDisplay{"Hz240", 240, 240, 1, true, 0, 0, 2},
        TDisplay{"Hz59_94", 59.94, 60, 1, true, 0, 0, 2},
        // Displays that report 60 Hz and run at another rate, with vsync on from the start.
        TDisplay{"Hz30Says60", 30, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz30Says60VsyncStays", 30, 60, 1, false, 0, 0, 2},
        TDisplay{"Hz50Says60", 50, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz75Says60", 75, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz120Says60", 120, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz144Says60", 144, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz165Says60", 165, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz121Says60", 121, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz240Says60", 240, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz60Says75", 60, 75, 1, true, 0, 0, 2},
        // Presents that take two blanks, whether or not vsync can be turned off.
        TDisplay{"TwoBlanks", 60, 60, 2, true, 0, 0, 2},
        TDisplay{"TwoBlanksVsyncStays", 60, 60, 2, false, 0, 0, 2},
        TDisplay{"TwoBlanksHz120", 120, 60, 2, true, 0, 0, 2},
        // Slow frames: now and then, or every frame over the budget.
        TDisplay{"SlowSometimesVsync", 60, 60, 1, true, 10, 40, 2},
        TDisplay{"SlowSometimesTimer", 60, 75, 1, true, 7, 50, 2},
        TDisplay{"SlowAlwaysVsync", 60, 60, 1, true, 1, 22, 22},
        TDisplay{"SlowAlwaysTimer", 144, 144, 1, true, 1, 25, 25},
        TDisplay{"FramesOf18MsVsync", 60, 60, 1, true, 1, 18, 18},
        // A stall of 100 ms every second.
        TDisplay{"StallEverySecondVsync", 60, 60, 1, true, 60, 100, 2},
        TDisplay{"StallEverySecondTimer", 60, 75, 1, true, 60, 100, 2}),
    [](const ::testing::TestParamInfo<TDisplay>& info) { return std::string(info.param.Name); });

// Where vsync at 60 Hz holds the rate, every frame is one tick on its own blank and vsync stays;
// where presents keep missing blanks, vsync is given up and every frame is drawn again.
TEST(FramePacingChoices, VsyncKeptWhereItHoldsTheRateAndDroppedWhereItCostsFrames) {
    const TOutcome steady = Simulate({"Hz60", 60, 60, 1, true, 0, 0, 2}, 10);
    EXPECT_TRUE(steady.VsyncAtEnd);
    EXPECT_EQ(steady.CatchUpFrames, 0);

    // A window of presents is judged first: 2 s at 30 frames, then 60 frames a second.
    const TOutcome twoBlanks = Simulate({"TwoBlanks", 60, 60, 2, true, 0, 0, 2}, 30);
    EXPECT_FALSE(twoBlanks.VsyncAtEnd);
    EXPECT_GT(double(twoBlanks.Frames) / 30, 57.5) << "frames drawn a second";

    // Frames that take longer than a blank to make would each wait for the blank after.
    const TOutcome long18 = Simulate({"FramesOf18MsVsync", 60, 60, 1, true, 1, 18, 18}, 30);
    EXPECT_FALSE(long18.VsyncAtEnd);
    EXPECT_GT(double(long18.Frames) / 30, 50) << "frames drawn a second";
}

// A display whose blanks fall at a multiple of the slots' rate keeps vsync; one that reports
// 60 Hz and blanks at another rate would show the frames at uneven intervals: it is paced by
// the clock, with no catch-up ticks on the way.
TEST(FramePacingChoices, VsyncKeptOnlyWhereTheBlanksMeetTheSlots) {
    const TOutcome twice = Simulate({"Hz120Says60", 120, 60, 1, true, 0, 0, 2}, 10);
    EXPECT_TRUE(twice.VsyncAtEnd) << "every second blank lines up with a slot";
    EXPECT_EQ(twice.CatchUpFrames, 0);
    for (const TDisplay& d : {TDisplay{"Hz75Says60", 75, 60, 1, true, 0, 0, 2},
                              TDisplay{"Hz121Says60", 121, 60, 1, true, 0, 0, 2},
                              TDisplay{"Hz144Says60", 144, 60, 1, true, 0, 0, 2}}) {
        const TOutcome o = Simulate(d, 10);
        EXPECT_FALSE(o.VsyncAtEnd) << d.Name;
        EXPECT_EQ(o.CatchUpFrames, 0) << d.Name;
    }
}

// A stall of 100 ms every second: the ticks it left owing are run over the following frames,
// one a frame beside the frame's own, so that the game keeps its 60 a second without a run
// of ticks in one frame after each stall.
TEST(FramePacingChoices, AStallIsRepaidOverTheFollowingFrames) {
    for (const TDisplay& d : {TDisplay{"StallEverySecondVsync", 60, 60, 1, true, 60, 100, 2},
                              TDisplay{"StallEverySecondTimer", 60, 75, 1, true, 60, 100, 2}}) {
        const TOutcome o = Simulate(d, 30);
        EXPECT_NEAR(o.TicksPerSecond, 60.0, 0.3) << d.Name;
        const int stalls = o.Frames / d.SlowEvery;
        EXPECT_LE(o.BurstFrames, stalls) << d.Name
                                         << ": more than two ticks only in the frame "
                                            "that ends a stall";
    }
}

// Far behind (the program was stopped for a while), the schedule runs a few ticks and starts
// again from now instead of racing through every missed slot.
TEST(FramePacingChoices, FarBehindRunsAFewTicksAndStartsAgain) {
    TFrameSchedule schedule(60);
    schedule.Restart(false);
    const int64_t period = schedule.Period();
    schedule.AfterPresent(0, 0);
    TFrameSchedule::TStep late = schedule.AfterPresent(2000 * Ms, 2000 * Ms);
    EXPECT_EQ(late.Ticks, TFrameSchedule::MaxTicks);
    EXPECT_EQ(late.WakeAt, 2000 * Ms);
    TFrameSchedule::TStep next = schedule.AfterPresent(2000 * Ms + Ms, 2000 * Ms + Ms);
    EXPECT_EQ(next.Ticks, 1);
    EXPECT_EQ(next.WakeAt, 2000 * Ms + period);
    // Into the second slot after the one due gives two ticks, with no wait.
    TFrameSchedule::TStep two = schedule.AfterPresent(0, next.WakeAt + 2 * period + Ms);
    EXPECT_EQ(two.Ticks, 2);
}

} // namespace
