// Replay scripts: reading and checking every line before anything runs.
#include "replay/Replay.h"

#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "options/Options.h"
#include "sprites/Ball.h"
#include "sprites/Block.h"
#include "sprites/Bomb.h"
#include "sprites/Bonus.h"
#include "sprites/Boss.h"
#include "sprites/Guns.h"
#include "sprites/Laser.h"
#include "sprites/Player.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <sys/stat.h>

EReplayError::EReplayError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      Line(line) {}

std::string EscapeFileText(const std::string& bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\')
            text += "\\\\";
        else if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\t')
            text += "\\t";
        else if (c < 0x20 || c >= 0x7f)
            text += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            text += ch;
    }
    return text;
}

bool SafeRelativeName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name.rfind("System/", 0) != 0)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
                return false;
        start = end + 1;
    }
    return true;
}

const std::vector<std::string>& DialogEditNames() {
    static const std::vector<std::string> names = {"SlowSpeed",  "FastSpeed", "GameSpeed",
                                                   "StartLevel", "EndLevel",  "NameEdit"};
    return names;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The blank-separated words of a text.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// A whole decimal number from low to high, or nothing.
bool WholeNumber(const std::string& text, int64_t low, int64_t high, int& value) {
    if (text.empty() || text.size() > 12)
        return false;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        return false;
    value = int(v);
    return true;
}

// The input state a script names: up, down, left, right, b1 .. b32.
int StateNumber(const std::string& name) {
    if (name == "up")
        return isUp;
    if (name == "down")
        return isDown;
    if (name == "left")
        return isLeft;
    if (name == "right")
        return isRight;
    int n = 0;
    if (name.size() >= 2 && name[0] == 'b' && name[1] != '0' && name[1] != '+' && name[1] != '-' &&
        WholeNumber(name.substr(1), 1, 32, n))
        return isButton1 + n - 1;
    return -1;
}

bool KnownEdit(const std::string& name) {
    for (const std::string& edit : DialogEditNames())
        if (edit == name)
            return true;
    return false;
}

std::string EditList() {
    std::string list;
    for (const std::string& edit : DialogEditNames())
        list += (list.empty() ? "" : ", ") + edit;
    return list;
}

// A line "WORDS... NAME TEXT" with that many command words first: NAME, and as the text
// everything after the one blank that follows NAME, kept as it is (no comment is taken from it).
void NameAndText(const std::string& line, int words, std::string& name, std::string& text) {
    size_t i = 0;
    for (int word = 0; word < words; ++word) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
    }
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i]))
        ++i;
    name = line.substr(start, i - start);
    text = i < line.size() ? line.substr(i + 1) : std::string();
}

// "dialog set NAME TEXT".
TReplayCommand ParseDialogSet(const std::string& line, int n) {
    TReplayCommand command;
    command.Kind = TReplayCommand::DialogSet;
    command.Line = n;
    command.Word = "dialog";
    NameAndText(line, 2, command.Name, command.Text);
    if (command.Name.empty() || command.Name[0] == '#')
        throw EReplayError(n, "'dialog set' needs an edit name (" + EditList() + ") and a text");
    if (!KnownEdit(command.Name))
        throw EReplayError(n, "unknown edit '" + command.Name + "' (edits: " + EditList() + ")");
    return command;
}

// Undoes EscapeFileText; false on an escape it never writes.
bool UnescapeFileText(const std::string& text, std::string& bytes) {
    bytes.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case '\\':
            bytes += '\\';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'n':
            bytes += '\n';
            break;
        case 't':
            bytes += '\t';
            break;
        case 'x': {
            int value = 0;
            for (int k = 0; k < 2; ++k) {
                if (++i >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i])))
                    return false;
                const char c = char(std::tolower(static_cast<unsigned char>(text[i])));
                value = value * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
            }
            bytes += char(value);
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// "file NAME TEXT": as with "dialog set", a content with blanks or '#' is kept as it is.
TReplayCommand ParseFile(const std::string& line, int n) {
    TReplayCommand command;
    command.Kind = TReplayCommand::File;
    command.Line = n;
    command.Word = "file";
    std::string escaped;
    NameAndText(line, 1, command.Name, escaped);
    if (!SafeRelativeName(command.Name))
        throw EReplayError(n, "'file' needs a file of the game's folder (System/...), not '" +
                                  command.Name + "'");
    if (!UnescapeFileText(escaped, command.Text))
        throw EReplayError(n, "the content of " + command.Name + " holds a bad escape");
    return command;
}

TReplayCommand ParseLine(const std::string& raw, int n) {
    std::vector<std::string> all = Words(raw);
    if (all.size() >= 2 && all[0] == "dialog" && all[1] == "set")
        return ParseDialogSet(raw, n);
    if (!all.empty() && all[0] == "file")
        return ParseFile(raw, n);

    std::string line = raw.substr(0, raw.find('#'));
    std::vector<std::string> words = Words(line);
    TReplayCommand command;
    command.Line = n;
    command.Word = words[0];
    const std::string& word = words[0];
    const size_t args = words.size() - 1;
    auto needArgs = [&](size_t count, const char* what) {
        if (args < count)
            throw EReplayError(n, "'" + word + "' needs " + what);
        if (args > count)
            throw EReplayError(n, "too many arguments for '" + word + "' (it takes " + what + ")");
    };
    auto lag = [&](const std::string& text) {
        int value = 0;
        if (!WholeNumber(text, 1, std::numeric_limits<int32_t>::max(), value))
            throw EReplayError(n, "the lag count must be a whole number of 1 or more, not '" +
                                      text + "'");
        return value;
    };

    if (word == "exedir" || word == "cwd") {
        command.Kind = word == "exedir" ? TReplayCommand::ExeDir : TReplayCommand::Cwd;
        size_t start = line.find(word) + word.size();
        while (start < line.size() && IsBlank(line[start]))
            ++start;
        size_t end = line.size();
        while (end > start && IsBlank(line[end - 1]))
            --end;
        command.Text = line.substr(start, end - start);
        if (command.Text.empty())
            throw EReplayError(n, "'" + word + "' needs a folder");
    } else if (word == "recording") {
        needArgs(1, "the format's version");
        command.Kind = TReplayCommand::Recording;
        if (!WholeNumber(words[1], 0, 1000000, command.Value) || command.Value != RecordingVersion)
            throw EReplayError(n, "a recording of version '" + words[1] +
                                      "', which this build does not read (it reads version " +
                                      std::to_string(RecordingVersion) + ")");
    } else if (word == "nofile") {
        needArgs(1, "a file of the game's folder");
        command.Kind = TReplayCommand::NoFile;
        command.Name = words[1];
        if (!SafeRelativeName(command.Name))
            throw EReplayError(n, "'nofile' needs a file of the game's folder (System/...), not '" +
                                      command.Name + "'");
    } else if (word == "items") {
        needArgs(1, "a checksum of 16 hex digits");
        command.Kind = TReplayCommand::Items;
        command.Text = words[1];
        if (command.Text.size() != 16 ||
            !std::all_of(command.Text.begin(), command.Text.end(),
                         [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
            throw EReplayError(n, "'items' needs a checksum of 16 hex digits, not '" +
                                      command.Text + "'");
    } else if (word == "start") {
        needArgs(0, "no arguments");
        command.Kind = TReplayCommand::Start;
    } else if (word == "key") {
        needArgs(1, "a virtual-key code");
        command.Kind = TReplayCommand::Key;
        if (!WholeNumber(words[1], 0, 65535, command.Value))
            throw EReplayError(n, "the key must be a virtual-key code from 0 to 65535, not '" +
                                      words[1] + "'");
    } else if (word == "press" || word == "release") {
        if (args == 0)
            throw EReplayError(n, "'" + word + "' needs input states (up down left right b1..b32)");
        command.Kind = word == "press" ? TReplayCommand::Press : TReplayCommand::Release;
        for (size_t i = 1; i < words.size(); ++i) {
            int state = StateNumber(words[i]);
            if (state < 0)
                throw EReplayError(n, "unknown input state '" + words[i] +
                                          "' (up down left right b1..b32)");
            command.States.push_back(state);
        }
    } else if (word == "tick") {
        needArgs(1, "a lag count");
        command.Kind = TReplayCommand::Tick;
        command.Value = lag(words[1]);
    } else if (word == "ticks") {
        needArgs(2, "a number of ticks and a lag count");
        command.Kind = TReplayCommand::Ticks;
        if (!WholeNumber(words[1], 1, std::numeric_limits<int32_t>::max(), command.Count))
            throw EReplayError(n, "the number of ticks must be a whole number of 1 or more, not '" +
                                      words[1] + "'");
        command.Value = lag(words[2]);
    } else if (word == "active" || word == "sound") {
        needArgs(1, "0 or 1");
        command.Kind = word == "active" ? TReplayCommand::Active : TReplayCommand::Sound;
        if (words[1] != "0" && words[1] != "1")
            throw EReplayError(n, "'" + word + "' takes 0 or 1, not '" + words[1] + "'");
        command.Value = words[1] == "1";
    } else if (word == "dialog") {
        if (args == 0)
            throw EReplayError(n, "'dialog' needs an action: set, ok, cancel, up, down");
        const std::string& action = words[1];
        if (action == "ok" || action == "cancel") {
            if (args > 1)
                throw EReplayError(n, "too many arguments for 'dialog " + action + "'");
            command.Kind = action == "ok" ? TReplayCommand::DialogOk : TReplayCommand::DialogCancel;
        } else if (action == "up" || action == "down") {
            if (args < 2)
                throw EReplayError(n, "'dialog " + action + "' needs an edit name (" + EditList() +
                                          ")");
            if (args > 2)
                throw EReplayError(n, "too many arguments for 'dialog " + action + "'");
            command.Name = words[2];
            if (!KnownEdit(command.Name))
                throw EReplayError(n, "unknown edit '" + command.Name + "' (edits: " + EditList() +
                                          ")");
            command.Kind = action == "up" ? TReplayCommand::DialogUp : TReplayCommand::DialogDown;
        } else {
            throw EReplayError(n, "unknown dialog action '" + action +
                                      "' (set, ok, cancel, up, down)");
        }
    } else {
        throw EReplayError(n, "unknown command '" + word + "'");
    }
    return command;
}

} // namespace

TReplayScript ParseReplayScript(const std::string& text) {
    TReplayScript script;
    bool inputSeen = false;
    bool started = false;
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A recording stopped by a crash or a kill may end in the middle of a line: it plays up
        // to the last whole one.
        if (end == std::string::npos && script.Recorded)
            break;
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++n;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> words = Words(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        TReplayCommand command = ParseLine(line, n);
        if (command.Kind == TReplayCommand::Recording) {
            if (!script.Commands.empty())
                throw EReplayError(n, "'recording' must be the first command");
            script.Recorded = true;
        } else if (command.Kind == TReplayCommand::ExeDir && script.Recorded) {
            throw EReplayError(n, "a recording carries its own files: it takes no 'exedir'");
        }
        if (command.Kind == TReplayCommand::ExeDir || command.Kind == TReplayCommand::Cwd) {
            // The folders are the game's from its very start: they come before anything else.
            if (inputSeen)
                throw EReplayError(n, "'" + command.Word +
                                          "' must come before start and every other command");
        } else {
            inputSeen = true;
        }
        // The sound the game starts with is set before it starts.
        if (command.Kind == TReplayCommand::Sound && started)
            throw EReplayError(n, "'sound' must come before start");
        started = started || command.Kind == TReplayCommand::Start;
        script.Commands.push_back(std::move(command));
    }
    return script;
}

TReplayScript LoadReplayScript(const std::string& path) {
    // Read as the game reads its own files: a pipe or a device is refused rather than waited
    // on, and nothing longer than any script (hours of recorded play hold a few megabytes).
    TFileSystem files;
    files.TextLimit = files.FileLimit = MaxScriptBytes;
    std::vector<uint8_t> bytes;
    try {
        bytes = files.ReadFile(path);
    } catch (const EInOutError& e) {
        throw EReplayError(0, "cannot read the script " + path + ": " + e.what());
    }
    return ParseReplayScript(std::string(bytes.begin(), bytes.end()));
}
