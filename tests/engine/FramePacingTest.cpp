// The frame schedule against simulated displays, on an injected clock: whatever the display's
// real and reported rates, however long its presents take and however slow some frames are,
// the game must make 60 ticks a second.
#include "engine/sdl/FramePacer.h"

#include <gtest/gtest.h>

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
    bool VsyncAtEnd = false;
};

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
    int64_t now = 0;
    int due = 1;
    long ticks = 0;
    TOutcome o;
    while (now < end) {
        ++o.Frames;
        ticks += due;
        o.MostTicksInAFrame = std::max(o.MostTicksInAFrame, due);
        o.CatchUpFrames += due > 1;
        const bool slow = d.SlowEvery > 0 && o.Frames % d.SlowEvery == 0;
        now += int64_t(((slow ? d.SlowMs : d.WorkMs) + (due - 1) * d.WorkMs / 5) * Ms);
        const int64_t start = now;
        now = vsync ? blankAfter(now, d.BlanksPerPresent) : now + Ms / 5;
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

TEST_P(FramePacingTest, HoldsSixtyTicksASecond) {
    const TDisplay& d = GetParam();
    const TOutcome o = Simulate(d, 30);
    EXPECT_NEAR(o.TicksPerSecond, 60.0, 0.3);
    EXPECT_LE(o.MostTicksInAFrame, TFrameSchedule::MaxTicks);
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
        // Displays that report 60 Hz and run at another rate, with vsync on from the start.
        TDisplay{"Hz30Says60", 30, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz30Says60VsyncStays", 30, 60, 1, false, 0, 0, 2},
        TDisplay{"Hz50Says60", 50, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz75Says60", 75, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz120Says60", 120, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz144Says60", 144, 60, 1, true, 0, 0, 2},
        TDisplay{"Hz165Says60", 165, 60, 1, true, 0, 0, 2},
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
        TDisplay{"SlowAlwaysTimer", 144, 144, 1, true, 1, 25, 25}),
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

    const TOutcome fast = Simulate({"Hz144Says60", 144, 60, 1, true, 0, 0, 2}, 10);
    EXPECT_TRUE(fast.VsyncAtEnd) << "a faster display still lines presents up with its blanks";
    EXPECT_EQ(fast.CatchUpFrames, 0);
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
