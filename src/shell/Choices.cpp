// The player's choices between runs.
#include "shell/Choices.h"

#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "shell/GameFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

namespace {

const char* const FileName = "bouncero.conf";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trimmed(const std::string& text) {
    size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// A text of the file as a message shows it: on one line, control bytes as '?', cut short when
// long.
std::string Shown(const std::string& text) {
    constexpr size_t Longest = 40;
    std::string shown;
    for (char c : text.substr(0, Longest)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return text.size() > Longest ? shown + "..." : shown;
}

// One of two words: true for yes, false for no.
bool FlagOf(const std::string& text, const char* yes, const char* no, bool& flag) {
    if (text != yes && text != no)
        return false;
    flag = text == yes;
    return true;
}

bool SideFits(int side) {
    return side >= 1 && side <= MaxWindowSide;
}

// A window side: a whole number from 1 to MaxWindowSide, written plainly.
bool SideOf(const std::string& text, int& side) {
    if (text.empty() || text.size() > 5 || text[0] == '0')
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    side = value;
    return SideFits(value);
}

// One choice by name into choices: "" or what is wrong with it.
std::string ReadChoice(const std::string& name, const std::string& value, TChoices& choices) {
    const std::string given = "'" + Shown(value) + "'";
    if (name == "fullscreen")
        return FlagOf(value, "yes", "no", choices.FullScreen)
                   ? ""
                   : "fullscreen is yes or no, not " + given;
    if (name == "sound")
        return FlagOf(value, "on", "off", choices.SoundOn) ? ""
                                                           : "sound is on or off, not " + given;
    if (name == "window") {
        const size_t x = value.find('x');
        if (x != std::string::npos && SideOf(value.substr(0, x), choices.WindowWidth) &&
            SideOf(value.substr(x + 1), choices.WindowHeight))
            return "";
        return "window is a size such as 1600x1200 (sides from 1 to " +
               std::to_string(MaxWindowSide) + "), not " + given;
    }
    return "unknown choice '" + Shown(name) + "' (the choices are fullscreen, window and sound)";
}

// One "name = value" line into choices: "" or what is wrong with it.
std::string ReadLine(const std::string& line, TChoices& choices, std::vector<std::string>& seen) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return "'" + Shown(line) + "' is not a choice: a line reads name = value";
    const std::string name = Trimmed(line.substr(0, equals));
    std::string problem = ReadChoice(name, Trimmed(line.substr(equals + 1)), choices);
    if (!problem.empty())
        return problem;
    if (std::find(seen.begin(), seen.end(), name) != seen.end())
        return name + " is given twice";
    seen.push_back(name);
    return std::string();
}

const char* YesNo(bool flag) {
    return flag ? "yes" : "no";
}

} // namespace

std::string ChoicesPath(const TGameFolders& folders, const char* xdgConfigHome, const char* home) {
    if (folders.PlayerDir.empty())
        return folders.ExeDir + "System/" + FileName;
    const std::string folder = XdgGameFolder(xdgConfigHome, home, ".config");
    return folder.empty() ? folder : folder + FileName;
}

std::string ParseChoices(const std::string& text, TChoices& choices) {
    choices = TChoices();
    TChoices read;
    std::vector<std::string> seen;
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        // A CR LF line end is one, and blanks around a line are no part of it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line = Trimmed(line);
        if (line.empty() || line[0] == '#')
            continue;
        const std::string problem = ReadLine(line, read, seen);
        if (!problem.empty())
            return "line " + std::to_string(n) + ": " + problem;
    }
    choices = read;
    return std::string();
}

std::string FormatChoices(const TChoices& choices) {
    std::string text =
        "# Bouncero's choices, kept from one run to the next: the game writes them here\n"
        "# when they change (F11, the window's size, F3). A line is name = value.\n";
    text += std::string("fullscreen = ") + YesNo(choices.FullScreen) + "\n";
    if (SideFits(choices.WindowWidth) && SideFits(choices.WindowHeight))
        text += "window = " + std::to_string(choices.WindowWidth) + "x" +
                std::to_string(choices.WindowHeight) + "\n";
    text += std::string("sound = ") + (choices.SoundOn ? "on" : "off") + "\n";
    return text;
}

TChoicesRead ReadChoices(TFileSystem& files, const std::string& path) {
    TChoicesRead read;
    if (path.empty()) {
        read.Problem = "no folder to keep your choices (F11, F3) in: set HOME or XDG_CONFIG_HOME";
        return read;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = files.ReadFile(path);
    } catch (const EInOutError& e) {
        if (e.Code != ENOENT) {
            read.OnDisk.reset();
            read.Problem = "cannot read " + path + ": " + e.what() + "; playing with the defaults";
        }
        return read;
    }
    const std::string problem = ParseChoices(std::string(bytes.begin(), bytes.end()), read.Choices);
    read.OnDisk = read.Choices;
    if (!problem.empty()) {
        read.OnDisk.reset();
        read.Problem = path + ": " + problem + "; playing with the defaults";
    }
    return read;
}

TChoiceKeeper::TChoiceKeeper(TFileSystem& files, std::string path, const TChoicesRead& read,
                             bool fullScreen)
    : FFiles(files), FPath(std::move(path)), FKept(read.Choices), FOnDisk(read.OnDisk),
      FFullScreen(fullScreen) {}

TChoiceKeeper::~TChoiceKeeper() {
    Flush();
}

void TChoiceKeeper::SoundSwitched(bool soundOn) {
    if (soundOn == FKept.SoundOn)
        return;
    FKept.SoundOn = soundOn;
    FUnsaved = true;
    Save();
}

void TChoiceKeeper::WindowChanged(bool fullScreen, int width, int height) {
    const bool switched = fullScreen != FFullScreen;
    FFullScreen = fullScreen;
    if (switched && fullScreen != FKept.FullScreen) {
        FKept.FullScreen = fullScreen;
        FUnsaved = true;
    }
    if (SideFits(width) && SideFits(height) &&
        (width != FKept.WindowWidth || height != FKept.WindowHeight)) {
        FKept.WindowWidth = width;
        FKept.WindowHeight = height;
        FUnsaved = true;
    }
    if (switched)
        Save();
}

void TChoiceKeeper::Flush() {
    Save();
}

void TChoiceKeeper::Save() {
    if (!FUnsaved || FPath.empty())
        return;
    if (FOnDisk == FKept) {
        FUnsaved = false;
        return;
    }
    const std::string text = FormatChoices(FKept);
    try {
        // The XDG folder's own "bouncero" may not be there yet; a failure shows in the write.
        try {
            FFiles.MakeFolders(FolderOf(FPath));
        } catch (const EInOutError&) {
        }
        FFiles.WriteFileAtomic(FPath, std::vector<uint8_t>(text.begin(), text.end()));
    } catch (const std::exception& e) {
        if (!FFailing)
            std::fprintf(stderr, "bouncero: cannot keep your choices in %s: %s\n", FPath.c_str(),
                         e.what());
        FFailing = true;
        return;
    }
    FOnDisk = FKept;
    FUnsaved = false;
    FFailing = false;
}
