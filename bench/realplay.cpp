// Real play: the level bot plays the first shipped levels on the headless platform with every
// tick drawn, and each frame tick (input, moves with every collision, the dead sweep, the
// redraw, the bars and the present) is timed on its own. The tail is what a player notices, so
// the figures are percentiles and the maximum, as ratios to one memcpy of the back buffer
// measured in the same run; the ticks that change the level (a new map laid out) are counted
// apart and named. The same game is then played once more as the game runs it: every present
// going on to the real platform's window (SDL's dummy video driver, whose window is memory) and
// a sleep to each next 1/60 s between ticks, so that every tick starts from the caches a
// sleeping program finds; its tail is set beside the memcpy floor and beside the same memcpy
// made as a paced tick finds the machine.
//
//   bench_realplay [LEVELS] [TICKS] [PACED_TICKS]   (default: levels 1 to 3, at most 40000
//                                                    ticks, 3600 of them paced)
#include "engine/Random.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/Game.h"
#include "harness/LevelBot.h"
#include "sprites/GameOver.h"
#include "sprites/StartLogo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double MicrosSince(TClock::time_point start) {
    return std::chrono::duration<double, std::micro>(TClock::now() - start).count();
}

// A tick's clock in microseconds: the wall clock, or the thread's own CPU time, which a paced
// tick needs (its present sleeps to the next slot, and the sleep is no part of the tick's work).
double WallMicros() {
    return std::chrono::duration<double, std::micro>(TClock::now().time_since_epoch()).count();
}
double CpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The best of many memcpys of the 800 x 600 RGB565 back buffer, in microseconds.
double MemcpyFloor() {
    const size_t bytes = size_t(800) * 600 * 2;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    double best = 1e9;
    for (int i = 0; i < 2000; ++i) {
        const auto start = TClock::now();
        std::memcpy(to.data(), from.data(), bytes);
        asm volatile("" : : "r"(to.data()) : "memory");
        best = std::min(best, MicrosSince(start));
    }
    return best;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size())));
    return values[at];
}

// The same memcpy as a paced tick finds the machine: each after a sleep to the next 1/60 s,
// timed by the thread's CPU time; the median of two seconds of them.
double PacedMemcpy() {
    const size_t bytes = size_t(800) * 600 * 2;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    std::vector<double> times;
    int64_t next = TFramePacer::Now();
    for (int i = 0; i < 120; ++i) {
        next += 1'000'000'000 / 60;
        TFramePacer::SleepUntil(next);
        const double start = CpuMicros();
        std::memcpy(to.data(), from.data(), bytes);
        asm volatile("" : : "r"(to.data()) : "memory");
        times.push_back(CpuMicros() - start);
    }
    return Percentile(times, 0.5);
}

// One game played by the bot, its ticks timed; false with the reason in error.
struct TPlayed {
    std::vector<double> Play, Change; // microseconds a tick: in play, changing the level
    // Paced: each tick in play with the CPU time of the sleep after it, as the tick was timed
    // while the platform's pacer slept inside its present.
    std::vector<double> PlayAndSleep;
    // Each tick in play: what the game was doing (paced only), and the pixels it redrew.
    std::vector<const char*> Kind;
    std::vector<int64_t> Redrawn;
    int Finished = 0;
    std::string Error;
};

// What the game is doing as a tick ends, to tell the worst ticks apart (a tick that broke a
// block is told as that).
template <class T> bool Shows(const TGameForm& form) {
    const TSpriteEngine& engine = form.DXSpriteEngine;
    for (int i = 0; i < engine.Count(); ++i)
        if (dynamic_cast<const T*>(engine.Items(i)))
            return true;
    return false;
}
const char* TickKind(const TGameForm& form) {
    if (Shows<TLogo>(form))
        return "logo lifting";
    if (Shows<TGameOver>(form))
        return "game-over panel";
    if (!form.PlayerReady)
        return "paddle coming";
    if (!form.BallInPlay)
        return "ball held";
    return "ball in play";
}

// Sleeps to the next 1/60 s slot, as the game's pacer does after a present; a tick that ran
// past its slot starts the schedule again from now, as the pacer's does. Returns the sleep
// call's own CPU time in microseconds.
class TSlots {
public:
    double SleepToNext() {
        const int64_t period = 1'000'000'000 / 60;
        const int64_t now = TFramePacer::Now();
        FNext = FNext == 0 || now - FNext > period ? now + period : FNext + period;
        const double before = CpuMicros();
        TFramePacer::SleepUntil(FNext);
        return CpuMicros() - before;
    }

private:
    int64_t FNext = 0;
};

// window: the platform every present goes on to, made to present without its pacer's wait
// (TSdlWindowOptions::CallerPaces); the ticks are paced here instead, each timed by the
// thread's CPU time from its first step to its last (input, moves, sweep, redraw, bars, the
// present's own work on our side) and the sleep to the next slot left out. none: the ticks run
// back to back, timed by the wall clock.
TPlayed PlayOnce(int levels, int64_t budget, const std::string& game, TPlatform* window) {
    TPlayed played;

    RandSeed = 0;
    TTempDir dir;
    dir.WriteSettings(ReadText(game + "/System/BallSpeed/Speed.txt"),
                      "1\r\n" + std::to_string(levels) + "\r\n", "0\r\n");
    for (int level = 1; level <= levels; ++level) {
        const std::string map =
            ReadText(game + "/System/Maps/Level" + std::to_string(level) + ".txt");
        if (map.empty()) {
            played.Error = "no map for level " + std::to_string(level) + " in " + game;
            return played;
        }
        dir.WriteMap(level, map);
    }
    THeadlessGame run(dir.Path(), game);
    run.Start();
    TGameForm& form = run.Game();
    if (!run.TakeBoxes().empty()) {
        played.Error = "the game did not start (are the pictures in " + game + "?)";
        return played;
    }

    // No copy of each presented frame is kept: the tick is timed up to its flip, as in the
    // frame-tick benchmark, and the real platform's present is the present benchmark's unless
    // a window takes the presents.
    run.Platform.KeepFrames = false;
    run.Platform.PresentTo = window;
    double (*clock)() = window ? CpuMicros : WallMicros;
    // Each frame tick timed from its first step to its last, as the game's observer while the
    // levels are played (the one before it is the game's again after them).
    struct TTickTimer : TGameObserver {
        TTickTimer(TGameForm& game, double (*clock)())
            : Game(game), Clock(clock), Before(std::exchange(game.Observer, this)) {}
        ~TTickTimer() override { Game.Observer = Before; }
        void TickStarting() override { Started = Clock(); }
        void TickRan(int) override { Last = Clock() - Started; }
        TGameForm& Game;
        double (*Clock)();
        TGameObserver* Before;
        double Started = 0;
        double Last = 0;
    } timer(form, clock);
    double& last = timer.Last;

    std::vector<double>&play = played.Play, &change = played.Change;
    int& finished = played.Finished;
    std::unique_ptr<TLevelBot> bot;
    int level = 0;
    TSlots slots;
    run.Key(VK::Space);
    for (int64_t t = 0; t < budget && form.Level <= levels; ++t) {
        if (form.Level != level) {
            if (level != 0 && form.Level > level)
                ++finished;
            level = form.Level;
            bot = std::make_unique<TLevelBot>(run, uint32_t(level));
            bot->DrawFrames = true;
        }
        const int32_t blocks = form.BlockCount;
        const int levelBefore = form.Level;
        last = -1;
        const int32_t broken = form.BrokenCount;
        bot->Step();
        // Told apart only in the paced run, after its tick and before its sleep: a walk over
        // the sprites between back-to-back ticks would take the caches from the next one.
        const char* kind = window ? TickKind(form) : "";
        if (window && form.BrokenCount != broken)
            kind = "block broken";
        const double slept = window ? slots.SleepToNext() : 0;
        if (last < 0)
            continue; // no tick ran
        // A new map laid out in this tick: the level change.
        if (form.Level != levelBefore || (blocks == 0 && form.BlockCount > 0)) {
            change.push_back(last);
        } else {
            play.push_back(last);
            played.PlayAndSleep.push_back(last + slept);
            played.Kind.push_back(kind);
            played.Redrawn.push_back(form.DXSpriteEngine.RedrawnPixels());
        }
        if (!run.TakeBoxes().empty())
            break;
    }
    run.Platform.PresentTo = nullptr;
    return played;
}

// The worst ticks of a run, one a line with what the game was doing and what it redrew, and
// for each kind of tick how many there were, their median and their worst.
void PrintWorst(const char* name, const TPlayed& played, size_t count) {
    std::vector<size_t> order(played.Play.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return played.Play[a] > played.Play[b]; });
    for (size_t i = 0; i < std::min(count, order.size()); ++i) {
        const size_t at = order[i];
        std::printf("%s worst %zu: %.1f us, tick %zu, %s, %lld px redrawn\n", name, i + 1,
                    played.Play[at], at, played.Kind[at], (long long)played.Redrawn[at]);
    }
    std::vector<const char*> kinds;
    for (const char* kind : played.Kind)
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    for (const char* kind : kinds) {
        std::vector<double> times;
        for (size_t i = 0; i < played.Play.size(); ++i)
            if (played.Kind[i] == kind)
                times.push_back(played.Play[i]);
        std::printf("%s kind %s: %zu ticks, median %.1f us, worst %.1f us\n", name, kind,
                    times.size(), Percentile(times, 0.5), Percentile(times, 1.0));
    }
}

// The real platform's window on SDL's dummy video driver, 800 x 600 at its own size.
std::unique_ptr<TPlatform> DummyWindow() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    TSdlWindowOptions options;
    options.FullScreen = false;
    options.Scale = 1;
    options.CallerPaces = true;
    std::unique_ptr<TPlatform> window = CreateSdlPlatform(options);
    window->OpenWindow("GameForm", 800, 600);
    return window;
}

} // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int64_t budget = argc > 2 ? std::max(1, std::atoi(argv[2])) : 40000;
    const int64_t pacedBudget = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3600;
    const std::string game = BuiltGameDir();
    // The same game three times: it plays tick for tick the same each time, so each tick's
    // time is the least of its three, which leaves out the moments a shared machine took the
    // CPU away (those fall on other ticks in each run) and keeps what the tick itself costs.
    std::vector<TPlayed> runs;
    for (int i = 0; i < 3; ++i) {
        runs.push_back(PlayOnce(levels, budget, game, nullptr));
        if (!runs.back().Error.empty()) {
            std::printf("error realplay: %s\n", runs.back().Error.c_str());
            return 1;
        }
        if (runs.back().Play.size() != runs.front().Play.size() ||
            runs.back().Change.size() != runs.front().Change.size()) {
            std::printf("error realplay: the runs did not play the same game\n");
            return 1;
        }
    }
    TPlayed own = runs.front();
    for (const TPlayed& r : runs) {
        for (size_t i = 0; i < own.Play.size(); ++i)
            own.Play[i] = std::min(own.Play[i], r.Play[i]);
        for (size_t i = 0; i < own.Change.size(); ++i)
            own.Change[i] = std::min(own.Change[i], r.Change[i]);
    }
    auto least = [&](auto figure) { return figure(own); };
    const std::vector<double>& play = own.Play;
    const std::vector<double>& change = own.Change;
    const int finished = own.Finished;

    // Once more as the game runs: paced, with the present's own work.
    TPlayed paced;
    try {
        std::unique_ptr<TPlatform> window = DummyWindow();
        paced = PlayOnce(levels, pacedBudget, game, window.get());
    } catch (const std::exception& e) {
        paced.Error = e.what();
    }
    if (!paced.Error.empty()) {
        std::printf("error realplay_paced: %s\n", paced.Error.c_str());
        return 1;
    }

    const double floor = MemcpyFloor();
    const double frame = 1e6 / 60;
    const double p50 = least([](const TPlayed& r) { return Percentile(r.Play, 0.50); });
    const double p99 = least([](const TPlayed& r) { return Percentile(r.Play, 0.99); });
    const double p999 = least([](const TPlayed& r) { return Percentile(r.Play, 0.999); });
    const double top = least([](const TPlayed& r) { return Percentile(r.Play, 1.0); });
    const double spike = least([](const TPlayed& r) { return Percentile(r.Change, 1.0); });
    const double over = least([&](const TPlayed& r) {
        return double(
            std::count_if(r.Play.begin(), r.Play.end(), [&](double t) { return t > frame; }));
    });
    std::printf("realplay: %zu ticks in play, %zu changing the level, %d levels finished "
                "(levels 1 to %d)\n",
                play.size(), change.size(), finished, levels);
    std::printf("time realplay_memcpy_us: %.2f\n", floor);
    std::printf("time realplay_p50_us: %.2f\n", p50);
    std::printf("time realplay_p99_us: %.2f\n", p99);
    std::printf("time realplay_p999_us: %.2f\n", p999);
    std::printf("time realplay_max_us: %.2f\n", top);
    std::printf("time realplay_level_change_us: %.2f\n", spike);
    std::printf("ratio realplay_p50/memcpy: %.3f\n", p50 / floor);
    std::printf("ratio realplay_p99/memcpy: %.3f\n", p99 / floor);
    std::printf("ratio realplay_p999/memcpy: %.3f\n", p999 / floor);
    std::printf("ratio realplay_max/memcpy: %.3f\n", top / floor);
    std::printf("ratio realplay_level_change/memcpy: %.3f\n", spike / floor);
    std::printf("count realplay_over_budget: %.0f\n", over);
    std::printf("realplay_paced: %zu ticks in play, %zu changing the level\n", paced.Play.size(),
                paced.Change.size());
    PrintWorst("realplay_paced", paced, 12);
    const double pacedP999 = Percentile(paced.Play, 0.999);
    std::printf("time realplay_paced_p50_us: %.2f\n", Percentile(paced.Play, 0.50));
    std::printf("time realplay_paced_p99_us: %.2f\n", Percentile(paced.Play, 0.99));
    std::printf("time realplay_paced_p999_us: %.2f\n", pacedP999);
    std::printf("time realplay_paced_max_us: %.2f\n", Percentile(paced.Play, 1.0));
    // The same ticks each with the sleep call after it, as they were timed while the pacer's
    // sleep ran inside the present: what that way of timing added.
    const double withSleepP999 = Percentile(paced.PlayAndSleep, 0.999);
    std::printf("time realplay_paced_with_sleep_p50_us: %.2f\n",
                Percentile(paced.PlayAndSleep, 0.50));
    std::printf("time realplay_paced_with_sleep_p999_us: %.2f\n", withSleepP999);
    const double pacedFloor = PacedMemcpy();
    std::printf("time realplay_paced_memcpy_us: %.2f\n", pacedFloor);
    std::printf("ratio realplay_paced_p999/memcpy: %.3f\n", pacedP999 / floor);
    std::printf("ratio realplay_paced_with_sleep_p999/memcpy: %.3f\n", withSleepP999 / floor);
    std::printf("ratio realplay_paced_p999/paced_memcpy: %.3f\n", pacedP999 / pacedFloor);
    return play.empty() ? 1 : 0;
}
