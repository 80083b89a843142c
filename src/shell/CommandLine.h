// The program's command line: how the player asks for a window or full screen, and the usage
// and version texts.
#pragma once

#include <string>
#include <vector>

struct TCommandLine {
    enum TAction { Play, Help, Version, Error };
    TAction Action = Play;
    bool FullScreen = true;
    // The window's size as a multiple of 800 x 600; 0 for the largest that fits the screen.
    int Scale = 0;
    // Whether the options said window or full screen (--window, --fullscreen or --scale): they
    // then hold over the player's choice kept from the last run.
    bool ScreenAsked = false;
    // Recorded games: the script to write while playing, the live game's own dump beside it,
    // or a recording to show. Empty when not asked for.
    std::string Record, Dump, PlayBack;
    // The level editor instead of the game, on this level (0: the first level of the cycle).
    bool Edit = false;
    int EditLevel = 0;
    // For Error: one line saying what was wrong.
    std::string Message;
};

constexpr int MaxWindowScale = 8;
// The highest level --edit opens.
constexpr int MaxEditLevel = 1000;

// Reads the arguments after the program's name, GNU style: long options, "--scale=N" or
// "--scale N", "--edit", "--edit N" or "--edit=N", "-h", "-V", and "--" ending the options.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();
// The two lines for standard error after a bad command line.
std::string CommandLineErrorText(const TCommandLine& line);
