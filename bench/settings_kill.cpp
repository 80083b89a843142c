// Kill trials of the options dialog's settings write: a game writes the level-range and speed
// files over and over, two sets of values in turn, and is killed (SIGKILL) at a moment drawn at
// random; then both files must be whole, one of the two sets each, and the trial mixes when
// they hold different sets. The same trials run with the files written one after the other, as
// the game wrote them before both were written first and renamed together: the yardstick.
//
//   bench_settings_kill [TRIALS [FOLDER]]     # defaults: 1000 trials a way, in TMPDIR or /tmp
//
// Prints the trials of each way, and the figures last, one a line:
//   count settings_kill_mixed: trials whose files mix (target: as few as can be)
//   count settings_kill_mixed_one_after_other: the same, written one after the other
//   count settings_kill_broken: files neither set, either way (target: 0)
//   count settings_kill_leftovers: trials that left a temporary (cleared at a later start)
#include "engine/FileSystem.h"
#include "game/Game.h"
#include "harness/HeadlessGame.h"

#include <algorithm>
#include <cstring>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const LevelsPath = "System/Levels/Levels.txt";
const char* const SpeedPath = "System/BallSpeed/Speed.txt";
// The two sets written in turn: level range and speeds.
struct TSet {
    std::string Start, End, Slow, Fast;
    std::vector<uint8_t> Levels() const { return CrLfLines({Start, End}); }
    std::vector<uint8_t> Speed() const { return CrLfLines({Slow, Fast}); }
};
const TSet Sets[2] = {{"1", "2", "3", "5"}, {"4", "6", "7", "9"}};

// Which set a file's content is (0 or 1), or -1 when it is neither.
int SetOf(const std::vector<uint8_t>& content, bool levels) {
    for (int set = 0; set < 2; ++set)
        if (content == (levels ? Sets[set].Levels() : Sets[set].Speed()))
            return set;
    return -1;
}

std::vector<uint8_t> Content(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;)
            bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

bool Put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0)
        ok = false;
    return ok;
}

// Writes the two sets in turn for ever: both files together as the game does, or one after the
// other. Tells the parent through the pipe once the first pair is written.
[[noreturn]] void WriteForEver(const std::string& folder, bool together, int ready) {
    THeadlessGame run(folder, "");
    TGameForm& game = run.Game();
    game.ReadSettings(); // where the files are
    TFileSystem& files = run.Platform.Files();
    for (uint64_t i = 0;; ++i) {
        const TSet& set = Sets[(i + 1) % 2];
        if (together) {
            game.WriteSettings(set.Start, set.End, set.Slow, set.Fast);
        } else {
            files.WriteFileAtomic(ExeDir + LevelsPath, set.Levels());
            files.WriteFileAtomic(ExeDir + SpeedPath, set.Speed());
        }
        if (i == 0 && ::write(ready, "1", 1) != 1)
            ::_exit(1);
    }
}

struct TResult {
    int Trials = 0, Mixed = 0, Broken = 0, Leftovers = 0;
};

// Removes every temporary left in the settings folders; true when there was one.
bool ClearTemporaries(const std::string& folder) {
    bool found = false;
    for (const char* path : {LevelsPath, SpeedPath}) {
        const fs::path file = fs::path(folder) / path;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (IsTemporaryOf(entry.path().filename().string(), file.filename().string())) {
                fs::remove(entry.path());
                found = true;
            }
    }
    return found;
}

TResult Trials(const std::string& folder, bool together, int trials, std::mt19937& random) {
    TResult result;
    std::uniform_int_distribution<int> delayUs(0, 10000);
    for (int t = 0; t < trials; ++t) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            break;
        const pid_t child = ::fork();
        if (child < 0)
            break;
        if (child == 0) {
            ::close(pipe[0]);
            WriteForEver(folder, together, pipe[1]);
        }
        ::close(pipe[1]);
        char byte;
        const bool started = ::read(pipe[0], &byte, 1) == 1;
        ::close(pipe[0]);
        if (started)
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        if (!started)
            break;
        ++result.Trials;
        const int levels = SetOf(Content(folder + LevelsPath), true);
        const int speed = SetOf(Content(folder + SpeedPath), false);
        if (levels < 0 || speed < 0)
            ++result.Broken;
        else if (levels != speed)
            ++result.Mixed;
        if (ClearTemporaries(folder))
            ++result.Leftovers;
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const char* tmp = std::getenv("TMPDIR");
    std::string base = argc > 2 ? argv[2] : std::string(tmp && *tmp ? tmp : "/tmp");
    std::string folder = base + "/bouncero-kill.XXXXXX";
    if (!::mkdtemp(folder.data())) {
        std::perror("bench_settings_kill: mkdtemp");
        return 1;
    }
    folder += "/";
    if (!Put(folder + LevelsPath, Sets[0].Levels()) || !Put(folder + SpeedPath, Sets[0].Speed()) ||
        !Put(folder + "System/Result/MaxResult.txt", CrLfLines({"0"}))) {
        std::fprintf(stderr, "bench_settings_kill: cannot write the settings in %s\n",
                     folder.c_str());
        return 1;
    }

    std::mt19937 random(12345);
    const TResult together = Trials(folder, true, trials, random);
    const TResult oneByOne = Trials(folder, false, trials, random);
    std::error_code error;
    fs::remove_all(folder, error);

    for (const auto& [name, r] :
         {std::pair{"together", together}, {"one after the other", oneByOne}})
        std::printf("%s: %d trials, %d mixed (%.1f%%), %d broken, %d left a temporary\n", name,
                    r.Trials, r.Mixed, r.Trials ? 100.0 * r.Mixed / r.Trials : 0.0, r.Broken,
                    r.Leftovers);
    if (together.Trials == 0 || oneByOne.Trials == 0) {
        std::printf("error settings_kill: no trial ran\n");
        return 1;
    }
    std::printf("count settings_kill_trials: %d\n", together.Trials);
    std::printf("count settings_kill_mixed: %d\n", together.Mixed);
    std::printf("count settings_kill_mixed_one_after_other: %d\n", oneByOne.Mixed);
    std::printf("count settings_kill_broken: %d\n", together.Broken + oneByOne.Broken);
    std::printf("count settings_kill_leftovers: %d\n", together.Leftovers + oneByOne.Leftovers);
    return together.Broken + oneByOne.Broken == 0 ? 0 : 1;
}
