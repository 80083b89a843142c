// bouncero-replay: runs a replay script on the headless game and writes its state dump; dumps
// the image items' masks; checks a dump against a stored expectation, or stores a new one.
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "harness/Replay.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

namespace {

const char* const Usage =
    "usage: bouncero-replay SCRIPT                 write the state dump of SCRIPT\n"
    "       bouncero-replay --items                dump every image item, from the current "
    "directory\n"
    "       bouncero-replay --check EXPECTED SCRIPT  check the dump against an expectation\n"
    "       bouncero-replay --bless EXPECTED SCRIPT [EVERY]\n"
    "                                              store the dump as the expectation, every\n"
    "                                              EVERY-th line in full (default: as stored\n"
    "                                              before, else 1)\n"
    "       bouncero-replay --compare DUMP1 DUMP2  the first line and field where two dumps "
    "differ\n"
    "       bouncero-replay --help                 print this usage\n";

// Standard output with a large buffer: a long replay writes gigabytes.
void WriteLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// The longest expectation file read: far more than any replay's sampled dump.
constexpr size_t MaxExpectationBytes = size_t(1) << 30;

bool ReadText(const std::string& path, std::string& text) {
    TFileSystem files;
    files.TextLimit = files.FileLimit = MaxExpectationBytes;
    try {
        const std::vector<uint8_t> bytes = files.ReadFile(path);
        text.assign(bytes.begin(), bytes.end());
    } catch (const ERuntimeError&) {
        return false;
    }
    return true;
}

int Dump(const std::string& scriptPath) {
    TReplayScript script = LoadReplayScript(scriptPath);
    RunReplay(script, [](const std::string& line) {
        WriteLine(line);
        return true;
    });
    return 0;
}

int Items() {
    THeadlessGame game(".", ".");
    game.Start();
    for (const std::string& box : game.TakeBoxes())
        std::cerr << "bouncero-replay: error box at start-up: " << box << "\n";
    WriteImageItems(game.Game(), [](const std::string& line) {
        WriteLine(line);
        return true;
    });
    return 0;
}

int Check(const std::string& expectedPath, const std::string& scriptPath) {
    std::string text;
    if (!ReadText(expectedPath, text)) {
        std::cerr << "bouncero-replay: cannot read " << expectedPath << "\n";
        return 2;
    }
    TExpectationCheck check(text);
    TReplayScript script = LoadReplayScript(scriptPath);
    RunReplay(script, [&](const std::string& line) { return check.Add(line); });
    std::string report = check.Finish();
    if (report.empty()) {
        std::cout << scriptPath << ": the dump matches " << expectedPath << "\n";
        return 0;
    }
    std::cout << scriptPath << ": " << report << "\n";
    return 1;
}

int Bless(const std::string& expectedPath, const std::string& scriptPath, int every) {
    std::string old;
    if (every < 1) {
        every = 1;
        if (ReadText(expectedPath, old)) {
            try {
                every = TExpectationCheck(old).Every();
            } catch (const std::exception&) {
            }
        }
    }
    TReplayScript script = LoadReplayScript(scriptPath);
    TExpectationWriter writer(every);
    RunReplay(script, [&](const std::string& line) {
        writer.Add(line);
        return true;
    });
    const std::string text = writer.Text();
    try {
        TFileSystem().WriteFileAtomic(expectedPath, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const EInOutError& e) {
        std::cerr << "bouncero-replay: cannot write " << expectedPath << ": " << e.what() << "\n";
        return 2;
    }
    std::cout << "stored " << expectedPath << "\n";
    return 0;
}

int Compare(const std::string& firstPath, const std::string& secondPath) {
    std::ifstream first(firstPath, std::ios::binary), second(secondPath, std::ios::binary);
    if (!first || !second) {
        std::cerr << "bouncero-replay: cannot read " << (first ? secondPath : firstPath) << "\n";
        return 2;
    }
    std::string a, b;
    for (long n = 1;; ++n) {
        bool moreA = bool(std::getline(first, a));
        bool moreB = bool(std::getline(second, b));
        if (!moreA && !moreB) {
            std::cout << "the dumps agree (" << n - 1 << " lines)\n";
            return 0;
        }
        if (moreA != moreB) {
            std::cout << "line " << n << ": " << (moreA ? secondPath : firstPath) << " ends here\n";
            return 1;
        }
        std::string difference = DumpLineDifference(a, b);
        if (!difference.empty()) {
            std::cout << "line " << n << ": " << difference << "\n";
            return 1;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    static char buffer[1 << 20];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    std::string mode = argc > 1 ? argv[1] : "";
    // The script a refusal names.
    std::string script = argc == 2 ? mode : argc >= 4 && mode != "--compare" ? argv[3] : "";
    if (argc == 2 && (mode == "--help" || mode == "-h")) {
        std::cout << Usage;
        return 0;
    }
    try {
        if (argc == 2 && mode == "--items")
            return Items();
        if (argc == 4 && mode == "--check")
            return Check(argv[2], argv[3]);
        if ((argc == 4 || argc == 5) && mode == "--bless") {
            int every = argc == 5 ? std::atoi(argv[4]) : 0;
            if (argc == 5 && every < 1) {
                std::cerr << "bouncero-replay: EVERY must be a whole number of 1 or more\n";
                return 2;
            }
            return Bless(argv[2], argv[3], every);
        }
        if (argc == 4 && mode == "--compare")
            return Compare(argv[2], argv[3]);
        if (argc == 2 && !mode.empty() && mode[0] != '-')
            return Dump(mode);
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::cerr << "bouncero-replay: out of memory\n";
        return 1;
    } catch (const EReplayError& e) {
        std::fflush(stdout);
        std::cerr << "bouncero-replay: " << (e.Line > 0 ? script + ": " : "") << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::cerr << "bouncero-replay: " << e.what() << "\n";
        return 2;
    }
    std::cerr << Usage;
    return 2;
}
