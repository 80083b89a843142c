// The player's choices that stay from one run to the next: a window or full screen (F11), the
// window's size, and the sound on or off (F3). They live in a small text file of their own,
// one "name = value" a line:
//
//     # Bouncero's choices
//     fullscreen = no
//     window = 1600x1200
//     sound = off
//
// read strictly (a line not understood means the defaults) and written whole, atomically, only
// when the player changes one of them.
#pragma once

#include <optional>
#include <string>

class TFileSystem;
struct TGameFolders;

struct TChoices {
    bool FullScreen = true;
    // The window's size when the game last was a window; 0 x 0 for none yet.
    int WindowWidth = 0, WindowHeight = 0;
    bool SoundOn = true;
    bool operator==(const TChoices&) const = default;
};

// The largest window side a file may give.
constexpr int MaxWindowSide = 16384;

// Where the choices are kept: beside the program (System/bouncero.conf) when the game keeps its
// other files there, else bouncero/bouncero.conf in $XDG_CONFIG_HOME (when absolute) or in
// ~/.config; empty when there is no such folder. xdgConfigHome and home are the environment's,
// null when unset.
std::string ChoicesPath(const TGameFolders& folders, const char* xdgConfigHome, const char* home);

// Reads a file's text into choices, the defaults where it gives none. Returns "" when every line
// is understood, else "line N: what is wrong" for the first line that is not; choices are then
// the defaults, all of them.
std::string ParseChoices(const std::string& text, TChoices& choices);
// The file's text for the choices, which ParseChoices reads back as they are.
std::string FormatChoices(const TChoices& choices);

struct TChoicesRead {
    TChoices Choices;
    // What the file holds: the choices read, the defaults when there is no file, nothing when it
    // holds something else (it cannot be read, or a line is not understood).
    std::optional<TChoices> OnDisk = TChoices();
    // One line for standard error about the file, without its line end; "" when all is well.
    std::string Problem;
};

// Reads the choices from their file (path may be empty: none kept). A missing file means the
// defaults; any other trouble means the defaults and a problem naming the file.
TChoicesRead ReadChoices(TFileSystem& files, const std::string& path);

// Keeps the choices in their file as the player makes them. A switch of F3 or F11 is written at
// once, so that a crash loses neither; the window's size, which a drag changes many times, at
// the next switch or when the program ends (Flush). Nothing is written while nothing changes,
// and never when the file already holds the choices. A failed write says so in one line on
// standard error (once, until a write succeeds) and is tried again at the next change.
class TChoiceKeeper {
public:
    // fullScreen: how the game runs now, which the command line may have chosen over the file.
    TChoiceKeeper(TFileSystem& files, std::string path, const TChoicesRead& read, bool fullScreen);
    ~TChoiceKeeper();
    TChoiceKeeper(const TChoiceKeeper&) = delete;
    TChoiceKeeper& operator=(const TChoiceKeeper&) = delete;

    // The choices to keep: the file's, with the player's changes of this run.
    const TChoices& Kept() const { return FKept; }
    // F3 has switched the sound.
    void SoundSwitched(bool soundOn);
    // F11 has switched, or the player has resized the window; the size is the window's when it
    // is one (0 x 0 when it never was).
    void WindowChanged(bool fullScreen, int width, int height);
    // Writes what is not written yet.
    void Flush();

private:
    void Save();

    TFileSystem& FFiles;
    std::string FPath;
    TChoices FKept;
    std::optional<TChoices> FOnDisk;
    bool FFullScreen;
    bool FUnsaved = false;
    bool FFailing = false;
};
