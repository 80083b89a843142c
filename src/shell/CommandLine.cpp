// The command line.
#include "shell/CommandLine.h"

#ifndef BOUNCERO_VERSION
#define BOUNCERO_VERSION "unknown"
#endif

namespace {

// A whole number from 1 to highest written plainly in at most digits digits; 0 for anything
// else.
int WholeNumber(const std::string& text, size_t digits, int highest) {
    if (text.empty() || text.size() > digits)
        return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= highest ? value : 0;
}

int ScaleOf(const std::string& text) {
    return WholeNumber(text, 2, MaxWindowScale);
}

int LevelOf(const std::string& text) {
    return WholeNumber(text, 4, MaxEditLevel);
}

// The value of an option given as "--name=value" or as "--name value"; name becomes the
// option's name alone. False when the value is missing.
bool ValueOf(const std::vector<std::string>& args, size_t& i, std::string& name,
             std::string& value) {
    const std::string::size_type equals = name.find('=');
    if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name = name.substr(0, equals);
        return true;
    }
    if (i + 1 >= args.size())
        return false;
    value = args[++i];
    return true;
}

// The field an option naming a file fills, or null.
std::string* FileOption(TCommandLine& line, const std::string& arg) {
    const std::string name = arg.substr(0, arg.find('='));
    if (name == "--record")
        return &line.Record;
    if (name == "--dump")
        return &line.Dump;
    if (name == "--play")
        return &line.PlayBack;
    return nullptr;
}

TCommandLine Failed(const std::string& message) {
    TCommandLine line;
    line.Action = TCommandLine::Error;
    line.Message = message;
    return line;
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine line;
    bool fullScreenAsked = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h") {
            line.Action = TCommandLine::Help;
            return line;
        }
        if (arg == "--version" || arg == "-V") {
            line.Action = TCommandLine::Version;
            return line;
        }
        if (arg == "--window") {
            line.ScreenAsked = true;
            line.FullScreen = false;
        } else if (arg == "--fullscreen") {
            line.ScreenAsked = true;
            fullScreenAsked = true;
            line.FullScreen = true;
        } else if (std::string* file = FileOption(line, arg)) {
            std::string name = arg;
            std::string value;
            if (!ValueOf(args, i, name, value))
                return Failed("option '" + name + "' requires a file");
            if (value.empty())
                return Failed("option '" + name + "' requires a file, not an empty name");
            *file = value;
        } else if (arg == "--scale" || arg.rfind("--scale=", 0) == 0) {
            std::string name = arg;
            std::string value;
            if (!ValueOf(args, i, name, value))
                return Failed("option '--scale' requires a number");
            line.Scale = ScaleOf(value);
            if (line.Scale == 0)
                return Failed("invalid scale '" + value + "': give a whole number from 1 to " +
                              std::to_string(MaxWindowScale));
        } else if (arg == "--edit" || arg.rfind("--edit=", 0) == 0) {
            line.Edit = true;
            // The level is optional: the word after --edit is it unless it is an option.
            std::string name = arg;
            std::string value;
            const bool given = arg != "--edit" || (i + 1 < args.size() && !args[i + 1].empty() &&
                                                   args[i + 1][0] != '-');
            if (given && ValueOf(args, i, name, value)) {
                line.EditLevel = LevelOf(value);
                if (line.EditLevel == 0)
                    return Failed("invalid level '" + value + "': give a whole number from 1 to " +
                                  std::to_string(MaxEditLevel));
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Failed("unrecognized option '" + arg + "'");
        } else {
            return Failed("unexpected argument '" + arg + "'");
        }
    }
    if (!line.Dump.empty() && line.Record.empty())
        return Failed("option '--dump' goes with '--record'");
    if (!line.PlayBack.empty() && !line.Record.empty())
        return Failed("options '--play' and '--record' do not go together");
    if (line.Edit && (!line.PlayBack.empty() || !line.Record.empty()))
        return Failed("option '--edit' goes with neither '--play' nor '--record'");
    // A window size asks for a window, unless full screen was asked for as well.
    if (line.Scale != 0 && !fullScreenAsked)
        line.FullScreen = false;
    line.ScreenAsked = line.ScreenAsked || line.Scale != 0;
    return line;
}

std::string UsageText() {
    return "Usage: bouncero [OPTION]...\n"
           "Play Bouncero: keep the ball in play with your paddle and break every block.\n"
           "\n"
           "  --window          play in a window\n"
           "  --fullscreen      play full screen (the default, unless left in a window)\n"
           "  --scale N         make the window N times 800x600 (N from 1 to 8); implies\n"
           "                    --window unless --fullscreen is given too\n"
           "  --record FILE     record the game into FILE as it is played\n"
           "  --dump DUMP       with --record: also write the game's state dump to DUMP\n"
           "  --play FILE       show a recorded game (Space pauses it, Esc quits)\n"
           "  --edit [N]        edit level N (by default the first level played) in the\n"
           "                    level editor; F1 there lists its keys\n"
           "  -h, --help        print this help and exit\n"
           "  -V, --version     print the version and exit\n"
           "\n"
           "Keys:\n"
           "  Space             start, serve, release a held ball, play again\n"
           "  Left, Right       steer the paddle (also H and L, keypad 4 and 6,\n"
           "                    the mouse or a joystick)\n"
           "  Shift             fire the current gun\n"
           "  F1                help on and off\n"
           "  F2                options: ball speeds, paddle speed, level range\n"
           "  F3                sound on and off\n"
           "  Alt               pause and resume\n"
           "  F11               window or full screen\n"
           "  Esc               quit\n"
           "\n"
           "Settings and the best score are kept in $XDG_DATA_HOME/bouncero\n"
           "(~/.local/share/bouncero) for an installed game, beside the program otherwise.\n"
           "Window or full screen (F11), the window's size and the sound (F3) are kept in\n"
           "$XDG_CONFIG_HOME/bouncero/bouncero.conf (~/.config/bouncero) for an installed\n"
           "game, in System/bouncero.conf beside the program otherwise; --window,\n"
           "--fullscreen and --scale hold over them.\n";
}

std::string VersionText() {
    return "Bouncero " BOUNCERO_VERSION "\n"
           "Copyright (C) 2026 The Bouncero developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string CommandLineErrorText(const TCommandLine& line) {
    return "bouncero: " + line.Message + "\nTry 'bouncero --help' for more information.\n";
}
