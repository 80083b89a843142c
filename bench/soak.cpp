// The soak: a long game on the headless platform, to show that memory stays flat. The level bot
// plays every shipped level in one game, ticks drawing their frames, for a million ticks (and on
// until every level has been played through once); then
// the replay program plays a long script in a process of its own. Resident memory is sampled
// along the way and printed with the error boxes seen, the figures last, one a line:
//
//   bench_soak [TICKS [REPLAY_TICKS]]      (defaults 1000000 and 1000000)
//
// The game folder (pictures, shipped maps and settings) is found as the tests find it
// (BOUNCERO_GAME_DIR, else beside the program); bouncero-replay beside it.
#include "engine/Convert.h"
#include "game/Game.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelBot.h"
#include "sprites/Block.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Resident memory of a process, in MiB, from /proc ("self" for this one); -1 once it is gone.
double ResidentMiB(const std::string& pid = "self") {
    std::ifstream status("/proc/" + pid + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
        status.ignore(1 << 20, '\n');
    }
    return -1;
}

// Samples taken at chosen ticks; growth is counted from the sample at FromTick on.
struct TSamples {
    std::vector<std::pair<int64_t, double>> At;
    void Take(int64_t tick, double mib) { At.emplace_back(tick, mib); }
    // The largest rise over the smallest value at or after fromTick.
    double GrowthFrom(int64_t fromTick) const {
        double low = 1e300, growth = 0;
        for (const auto& [tick, mib] : At) {
            if (tick < fromTick)
                continue;
            low = std::min(low, mib);
            growth = std::max(growth, mib - low);
        }
        return growth;
    }
    double Nearest(int64_t tick) const {
        auto best = At.front();
        for (const auto& sample : At)
            if (std::abs(sample.first - tick) < std::abs(best.first - tick))
                best = sample;
        return best.second;
    }
};

// A game folder with every shipped map and settings, the level range over all the maps.
int MakeGameFolder(const std::string& from, const std::string& to) {
    fs::copy(from + "/System", to + "/System", fs::copy_options::recursive);
    int maps = 0;
    while (fs::exists(to + "/System/Maps/Level" + std::to_string(maps + 1) + ".txt"))
        ++maps;
    std::ofstream(to + "/System/Levels/Levels.txt", std::ios::binary) << "1\r\n" << maps << "\r\n";
    std::ofstream(to + "/System/Result/MaxResult.txt", std::ios::binary) << "0\r\n";
    return maps;
}

void PrintSamples(const char* what, const TSamples& samples) {
    for (const auto& [tick, mib] : samples.At)
        std::printf("%s tick %lld: %.1f MiB\n", what, static_cast<long long>(tick), mib);
}

// The level bot's game: one program through every level, frames drawn.
int SoakBot(const std::string& gameDir, int64_t ticks) {
    // ticks: at least this many; the count run in the end
    TTempDir dir;
    const int maps = MakeGameFolder(gameDir, dir.Path());
    THeadlessGame game(dir.Path(), gameDir);
    game.Start();
    TGameForm& form = game.Game();
    TLevelBot bot(game);
    bot.DrawFrames = true;
    std::map<std::string, int> boxes;
    auto gather = [&] {
        for (const std::string& box : game.TakeBoxes())
            ++boxes[box];
    };
    gather();
    game.Key(VK::Space); // the start logo goes; the bot takes it from there
    TSamples samples;
    samples.Take(0, ResidentMiB());
    std::vector<bool> finished(size_t(maps) + 2, false);
    int changes = 0, gameOvers = 0;
    int32_t level = form.Level;
    bool over = false;
    const int64_t every = std::max<int64_t>(ticks / 20, 1);
    const auto start = std::chrono::steady_clock::now();
    // At least the ticks asked for, and on until every level has been played through once. A
    // level the bot has not finished in LevelBudget ticks is finished for it, its standing
    // blocks broken as shots break them, so that the run goes on to the next map.
    constexpr int64_t LevelBudget = 100000;
    int levelsFinished = 0, levelsPlayed = 0, levelsSkipped = 0;
    int64_t t = 0, levelStart = 0;
    std::vector<bool> played(size_t(maps) + 2, false);
    while (t < ticks || (levelsPlayed < maps && t < 4 * ticks)) {
        ++t;
        bot.Step();
        if (t - levelStart > LevelBudget && form.Playing && form.BlockCount > 0) {
            game.Program->App.Guard([&] {
                for (int slot = 1; slot <= form.BlockCount; ++slot)
                    if (TBlock* block = form.BlockAt(slot); block && !block->Dead())
                        form.BreakBlock(*block);
                form.NextLevel();
            });
            ++levelsSkipped;
        }
        if (form.Level != level) {
            const bool skipped = t - levelStart > LevelBudget;
            if (level >= 1 && level <= maps) {
                if (!skipped && !finished[size_t(level)]) {
                    finished[size_t(level)] = true;
                    ++levelsFinished;
                }
                if (!played[size_t(level)]) {
                    played[size_t(level)] = true;
                    ++levelsPlayed;
                }
            }
            ++changes;
            level = form.Level;
            levelStart = t;
        }
        if (form.GameOverShown && !over)
            ++gameOvers;
        over = form.GameOverShown;
        gather();
        if (t % every == 0)
            samples.Take(t, ResidentMiB());
    }
    ticks = t;
    if (samples.At.back().first != t)
        samples.Take(t, ResidentMiB());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintSamples("bot", samples);
    for (int n = 1; n <= maps; ++n)
        if (!finished[size_t(n)])
            std::printf("bot: level %d was not finished by the bot within %lld ticks\n", n,
                        static_cast<long long>(LevelBudget));
    int errors = 0;
    for (const auto& [text, count] : boxes) {
        std::printf("bot error box (%d times): %s\n", count, text.c_str());
        errors += count;
    }
    std::printf("soak bot_ticks: %lld in %.0f s, frames drawn %d\n", static_cast<long long>(ticks),
                seconds, game.Platform.Presented);
    std::printf("soak bot_levels: %d of %d played through, %d of them finished by the bot (%d "
                "finished for it), %d level changes, %d games over\n",
                levelsPlayed, maps, levelsFinished, levelsSkipped, changes, gameOvers);
    std::printf("memory bot_start_mb: %.1f\n", samples.At.front().second);
    std::printf("memory bot_middle_mb: %.1f\n", samples.Nearest(ticks / 2));
    std::printf("memory bot_end_mb: %.1f\n", samples.At.back().second);
    const double growth = samples.GrowthFrom(std::min<int64_t>(100000, ticks));
    std::printf("memory bot_growth_from_100k_mb: %.2f (target: at most 1)\n", growth);
    std::printf("errors bot: %d\n", errors);
    return growth <= 1 && errors == 0 ? 0 : 1;
}

// The replay program on a long script: serving, steering both ways, firing, for many ticks.
int SoakReplay(const std::string& gameDir, int64_t ticks) {
    // Absolute: the child runs it from the scratch folder.
    const std::string replay = fs::absolute(gameDir + "/bouncero-replay").string();
    if (access(replay.c_str(), X_OK) != 0) {
        std::printf("error replay: %s is missing\n", replay.c_str());
        return 1;
    }
    TTempDir dir;
    MakeGameFolder(gameDir, dir.Path());
    fs::create_directory_symlink(fs::absolute(gameDir + "/Pictures"), dir.Path() + "/Pictures");
    const std::string script = dir.Path() + "/long.script";
    {
        std::ofstream out(script);
        out << "start\nticks 20 16\nkey 32\nticks 200 16\nkey 32\n";
        int64_t written = 220;
        for (int round = 0; written < ticks; ++round) {
            // Serve (or dismiss a panel, or bring a paddle), sweep left and right firing.
            out << "key 32\npress " << (round % 2 ? "left" : "right") << " b3\n"
                << "ticks 300 16\nrelease left right b3\nticks 100 16\n";
            written += 400;
        }
    }
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.Path().c_str()) != 0)
            _exit(126);
        if (!freopen("/dev/null", "w", stdout))
            _exit(126);
        execl(replay.c_str(), replay.c_str(), script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Sampled by time; the tick it stood at is read from the rate of the whole run.
    std::vector<std::pair<double, double>> timed; // seconds, MiB
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        if (waitpid(child, &status, WNOHANG) == child)
            break;
        const double mib = ResidentMiB(std::to_string(child));
        const double at =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (mib > 0)
            timed.emplace_back(at, mib);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || timed.empty()) {
        std::printf("error replay: bouncero-replay ended with status %d\n", status);
        return 1;
    }
    TSamples samples;
    for (const auto& [at, mib] : timed)
        samples.Take(int64_t(double(ticks) * at / seconds), mib);
    std::printf("soak replay_ticks: %lld in %.0f s\n", static_cast<long long>(ticks), seconds);
    std::printf("memory replay_start_mb: %.1f\n", samples.At.front().second);
    std::printf("memory replay_middle_mb: %.1f\n", samples.Nearest(ticks / 2));
    std::printf("memory replay_end_mb: %.1f\n", samples.At.back().second);
    const double growth = samples.GrowthFrom(std::min<int64_t>(100000, ticks));
    std::printf("memory replay_growth_from_100k_mb: %.2f (target: at most 1)\n", growth);
    return growth <= 1 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const int64_t ticks = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int64_t replayTicks = argc > 2 ? std::atoll(argv[2]) : 1000000;
    const std::string gameDir = BuiltGameDir();
    if (!fs::exists(gameDir + "/Pictures")) {
        std::printf("error soak: no game folder with Pictures at %s\n", gameDir.c_str());
        return 1;
    }
    int status = SoakBot(gameDir, ticks);
    if (replayTicks > 0)
        status |= SoakReplay(gameDir, replayTicks);
    return status;
}
