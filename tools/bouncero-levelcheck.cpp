// bouncero-levelcheck: reads level maps as the game does and tells, per map, its rows, its blocks
// by kind and the score they hold, every error the game would stop at, and whether the layout is
// fair to the player (no block too close to the paddle, balls served high enough). With --prove
// the level bot also plays each map, as the level editor's proof does.
#include "engine/Convert.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "game/LevelMap.h"
#include "harness/LevelCheck.h"
#include "harness/LevelProof.h"
#include "shell/GameFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef BOUNCERO_DATA_FROM_PROGRAM
#define BOUNCERO_DATA_FROM_PROGRAM "../share/bouncero"
#endif

namespace {

namespace fs = std::filesystem;

// The level number of a file named "Level<n>.txt", if it is one.
std::optional<int32_t> LevelNumber(const std::string& fileName) {
    const std::string prefix = "Level", suffix = ".txt";
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string number =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    std::optional<int32_t> level = TryStrToInt(number);
    // Only the name the game itself would open counts: decimal, no leading zeros or blanks.
    if (!level || IntToStr(*level) != number)
        return std::nullopt;
    return level;
}

// Checks one file; a file that cannot be read gets the game's own error text. The bytes of a
// file that was read are kept in read.
TMapReport CheckFile(const fs::path& path, const TBlockSizes& sizes,
                     std::optional<std::vector<uint8_t>>& read) {
    TFileSystem files;
    try {
        read = files.ReadFile(path.string());
    } catch (const ERuntimeError& e) {
        TMapReport report;
        report.Name = path.filename().string();
        report.Errors.push_back(std::string("error: ") + e.what());
        return report;
    }
    return CheckMap(*read, path.filename().string(), sizes);
}

void Print(const TMapReport& report, const std::string& shownPath) {
    std::cout << shownPath << "\n";
    for (const std::string& line : report.Lines)
        std::cout << "  " << line << "\n";
    for (const std::string& line : report.Notes)
        std::cout << "  " << line << "\n";
    for (const std::string& line : report.Errors)
        std::cout << "  " << line << "\n";
    std::cout << "  " << (report.Errors.empty() ? "OK" : "NOT OK") << "\n\n";
}

// What --prove needs: the game's pictures and the ball speeds the game plays at, found as the
// game finds them (the player's settings over the shipped ones), and the budget of ticks.
struct TProver {
    std::string PictureDir;
    std::string Speed;
    int64_t Budget = ProofTickBudget;
    // Whether to show the proof's progress on one line of the terminal.
    bool ShowProgress = false;
};

// Finds the game beside this program; false, with the reason on standard error, without one.
bool FindGame(TProver& prover) {
    TFileSystem files;
    const std::string program = ProgramPath(files);
    const std::string exe = program.empty() ? std::string("./x") : program;
    const TGameFolders folders = FindGameFolders(files, exe, BOUNCERO_DATA_FROM_PROGRAM,
                                                 std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    UseGameFolders(files, folders);
    const std::string speed = folders.ExeDir + "System/BallSpeed/Speed.txt";
    try {
        const std::vector<uint8_t> bytes = files.ReadFile(speed);
        prover.Speed.assign(bytes.begin(), bytes.end());
    } catch (const ERuntimeError& e) {
        std::cerr << "bouncero-levelcheck: cannot read the ball speeds " << speed << ": "
                  << e.what() << "\n";
        return false;
    }
    prover.PictureDir = folders.DataDir;
    prover.ShowProgress = ::isatty(STDERR_FILENO) == 1;
    TTextReader lines(std::vector<uint8_t>(prover.Speed.begin(), prover.Speed.end()));
    const std::string slow = lines.ReadLine(), fast = lines.ReadLine();
    std::cout << "proving at ball speeds " << slow << " and " << fast << ", within "
              << WithThousands(prover.Budget) << " ticks\n\n";
    return true;
}

// Plays a map; the report gets the proof's line, as an error when the level was not finished.
void Prove(const TProver& prover, const std::vector<uint8_t>& bytes, TMapReport& report) {
    std::function<bool(const TProofProgress&)> progress;
    if (prover.ShowProgress)
        progress = [&](const TProofProgress& now) {
            std::cerr << "\r\033[Kproving " << report.Name << ": " << ProofProgressText(now)
                      << std::flush;
            return true;
        };
    const TProof proof = ProveMap(std::string(bytes.begin(), bytes.end()), prover.Speed,
                                  prover.PictureDir, prover.Budget, progress);
    if (prover.ShowProgress)
        std::cerr << "\r\033[K" << std::flush;
    if (proof.Outcome == TProof::Finished)
        report.Lines.push_back("proof: " + ProofText(proof));
    else
        report.Errors.push_back("proof: " + ProofText(proof));
}

// Checks one map file, proves it when asked, and prints the report; returns whether it is OK.
bool CheckOne(const fs::path& path, const TBlockSizes& sizes, const TProver* prover) {
    std::optional<std::vector<uint8_t>> bytes;
    TMapReport report = CheckFile(path, sizes, bytes);
    if (prover) {
        if (bytes && !ReadLevelMap(*bytes, report.Name).Error)
            Prove(*prover, *bytes, report);
        else
            report.Lines.push_back("proof: not played, the game cannot read this map");
    }
    Print(report, path.string());
    return report.Errors.empty();
}

// The maps of a folder, in level order; names that are no level number come last.
std::vector<fs::path> FolderMaps(const fs::path& folder) {
    std::vector<fs::path> maps;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("Level", 0) == 0 && name.size() >= 9 &&
            name.compare(name.size() - 4, 4, ".txt") == 0)
            maps.push_back(entry.path());
    }
    std::sort(maps.begin(), maps.end(), [](const fs::path& a, const fs::path& b) {
        std::optional<int32_t> la = LevelNumber(a.filename().string());
        std::optional<int32_t> lb = LevelNumber(b.filename().string());
        if (la && lb)
            return *la < *lb;
        if (la != lb)
            return la.has_value();
        return a.filename() < b.filename();
    });
    return maps;
}

// The level numbers missing between a folder's lowest and highest map: the game stops with
// "File not found" when its level cycle reaches one.
std::vector<int32_t> MissingLevels(const std::vector<fs::path>& maps) {
    std::vector<int32_t> levels;
    for (const fs::path& map : maps)
        if (std::optional<int32_t> level = LevelNumber(map.filename().string()))
            levels.push_back(*level);
    std::vector<int32_t> missing;
    for (size_t i = 1; i < levels.size(); ++i)
        for (int64_t n = int64_t(levels[i - 1]) + 1; n < levels[i]; ++n)
            missing.push_back(int32_t(n));
    return missing;
}

const char* const Usage =
    "usage: bouncero-levelcheck [--prove [--ticks N]] PATH...\n"
    "  Checks level maps (files, or folders holding Level<n>.txt files).\n"
    "  --prove    also let the level bot play each map, at the game's ball speeds\n"
    "  --ticks N  the most ticks a proof may take (by default 100,000)\n";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    bool prove = false;
    TProver prover;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--prove") {
            prove = true;
        } else if (arg == "--ticks" && i + 1 < argc) {
            const std::optional<int32_t> ticks = TryStrToInt(argv[++i]);
            if (!ticks || *ticks < 1) {
                std::cerr << "bouncero-levelcheck: --ticks needs a whole number of ticks above "
                             "0, not '"
                          << argv[i] << "'\n";
                return 2;
            }
            prover.Budget = *ticks;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
            std::cerr << "bouncero-levelcheck: unrecognized option '" << arg << "'\n" << Usage;
            return 2;
        } else if (arg != "--") {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) {
        std::cerr << Usage;
        return 2;
    }
    if (prove && !FindGame(prover))
        return 1;
    const TProver* proving = prove ? &prover : nullptr;
    const TBlockSizes sizes = PaintedBlockSizes();
    int checked = 0, bad = 0;
    for (const std::string& argument : paths) {
        const fs::path path = argument;
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> maps = FolderMaps(path);
            if (maps.empty()) {
                std::cout << path.string() << "\n  error: no Level<n>.txt maps in this folder\n"
                          << "  NOT OK\n\n";
                ++bad;
                continue;
            }
            for (const fs::path& map : maps) {
                ++checked;
                bad += CheckOne(map, sizes, proving) ? 0 : 1;
            }
            std::vector<int32_t> missing = MissingLevels(maps);
            if (!missing.empty()) {
                std::cout << path.string() << "\n";
                for (int32_t level : missing)
                    std::cout << "  error: no map for level " << level << " ("
                              << LevelFileName(level) << ": File not found)\n";
                std::cout << "  NOT OK\n\n";
                ++bad;
            }
        } else {
            ++checked;
            bad += CheckOne(path, sizes, proving) ? 0 : 1;
        }
    }
    std::cout << checked << (checked == 1 ? " map" : " maps") << " checked, "
              << (bad == 0 ? "all OK" : IntToStr(bad) + " not OK") << "\n";
    return bad == 0 ? 0 : 1;
}
