// Replay scripts, the state dump, the image items' masks and the check against expectations.
#include "harness/Replay.h"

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
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <sys/stat.h>

EReplayError::EReplayError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      Line(line) {}

// ---------------------------------------------------------------------------------------------
// Script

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

// "dialog set NAME TEXT": the text is everything after the one blank that follows NAME, kept as
// it is; no comment is taken from it.
TReplayCommand ParseDialogSet(const std::string& line, int n) {
    TReplayCommand command;
    command.Kind = TReplayCommand::DialogSet;
    command.Line = n;
    command.Word = "dialog";
    size_t i = 0;
    for (int word = 0; word < 2; ++word) { // past "dialog" and "set"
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
    command.Name = line.substr(start, i - start);
    if (command.Name.empty() || command.Name[0] == '#')
        throw EReplayError(n, "'dialog set' needs an edit name (" + EditList() + ") and a text");
    if (!KnownEdit(command.Name))
        throw EReplayError(n, "unknown edit '" + command.Name + "' (edits: " + EditList() + ")");
    if (i < line.size())
        command.Text = line.substr(i + 1);
    return command;
}

TReplayCommand ParseLine(const std::string& raw, int n) {
    std::vector<std::string> all = Words(raw);
    if (all.size() >= 2 && all[0] == "dialog" && all[1] == "set")
        return ParseDialogSet(raw, n);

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
    } else if (word == "active") {
        needArgs(1, "0 or 1");
        command.Kind = TReplayCommand::Active;
        if (words[1] != "0" && words[1] != "1")
            throw EReplayError(n, "'active' takes 0 or 1, not '" + words[1] + "'");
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
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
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
        if (command.Kind == TReplayCommand::ExeDir || command.Kind == TReplayCommand::Cwd) {
            // The folders are the game's from its very start: they come before anything else.
            if (inputSeen)
                throw EReplayError(n, "'" + command.Word +
                                          "' must come before start and every other command");
        } else {
            inputSeen = true;
        }
        script.Commands.push_back(std::move(command));
    }
    return script;
}

TReplayScript LoadReplayScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EReplayError(0, "cannot read the script " + path);
    std::stringstream text;
    text << in.rdbuf();
    return ParseReplayScript(text.str());
}

// ---------------------------------------------------------------------------------------------
// JSON writing

void AppendJsonInt(std::string& out, int64_t value) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendJsonReal(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendJsonString(std::string& out, const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x80) {
                // Text files are single bytes: a byte above 0x7f stands for that code point.
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

namespace {

void AppendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

void AppendKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

// Overloads so the field table below can name each field once.
void AppendValue(std::string& out, bool value) {
    AppendBool(out, value);
}
void AppendValue(std::string& out, int16_t value) {
    AppendJsonInt(out, value);
}
void AppendValue(std::string& out, int32_t value) {
    AppendJsonInt(out, value);
}
void AppendValue(std::string& out, double value) {
    AppendJsonReal(out, value);
}
void AppendValue(std::string& out, long double value) {
    AppendJsonReal(out, double(value));
}

// The game fields of the dump, in the dump's order.
struct TFieldEntry {
    const char* Name;
    void (*Append)(std::string& out, const TGameForm& game);
};

#define BOUNCERO_FIELD(name)                                                                       \
    TFieldEntry {                                                                                  \
#name, [](std::string & out, const TGameForm& game) { AppendValue(out, game.name); }       \
    }

const TFieldEntry GameFields[] = {
    BOUNCERO_FIELD(BallInPlay),
    BOUNCERO_FIELD(PlayerReady),
    BOUNCERO_FIELD(BossAlive),
    BOUNCERO_FIELD(SoundOn),
    BOUNCERO_FIELD(Playing),
    BOUNCERO_FIELD(GameOverShown),
    BOUNCERO_FIELD(LogoLeaving),
    BOUNCERO_FIELD(HelpShown),
    BOUNCERO_FIELD(SlowSpeed),
    BOUNCERO_FIELD(FastSpeed),
    BOUNCERO_FIELD(MaxResult),
    BOUNCERO_FIELD(Score),
    BOUNCERO_FIELD(DropKind),
    BOUNCERO_FIELD(BrokenCount),
    BOUNCERO_FIELD(BlockCount),
    BOUNCERO_FIELD(GameSpeed),
    BOUNCERO_FIELD(PaddleMode),
    BOUNCERO_FIELD(GunEnergy),
    BOUNCERO_FIELD(LifeEnergy),
    BOUNCERO_FIELD(Lives),
    BOUNCERO_FIELD(GunType),
    BOUNCERO_FIELD(ServeY),
    BOUNCERO_FIELD(BallMode),
    BOUNCERO_FIELD(BallCount),
    BOUNCERO_FIELD(BombX),
    BOUNCERO_FIELD(BombY),
    BOUNCERO_FIELD(DropX),
    BOUNCERO_FIELD(DropY),
    BOUNCERO_FIELD(Level),
    BOUNCERO_FIELD(StartLevel),
    BOUNCERO_FIELD(EndLevel),
    {"TimerEnabled",
     [](std::string& out, const TGameForm& game) { AppendBool(out, game.DXTimer.Enabled()); }},
    {"Random", [](std::string& out, const TGameForm&) { AppendJsonInt(out, RandSeed); }},
};

#undef BOUNCERO_FIELD

// The fields of a sprite class of its own, written as the sprite's "extra" object.
struct TExtraEntry {
    const char* ClassName;
    void (*Append)(std::string& out, const TSprite& sprite);
};

template <class T> const T& As(const TSprite& sprite) {
    return static_cast<const T&>(sprite);
}

#define BOUNCERO_EXTRA(name) "\"" #name "\":"

const TExtraEntry SpriteExtras[] = {
    {"TBall",
     [](std::string& out, const TSprite& s) {
         const TBall& ball = As<TBall>(s);
         out += BOUNCERO_EXTRA(DX);
         AppendValue(out, ball.DX);
         out += "," BOUNCERO_EXTRA(DY);
         AppendValue(out, ball.DY);
         out += "," BOUNCERO_EXTRA(HoldOffset);
         AppendValue(out, ball.HoldOffset);
     }},
    {"TBlock",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Kind);
         AppendValue(out, As<TBlock>(s).Kind);
         out += "," BOUNCERO_EXTRA(Hits);
         AppendValue(out, As<TBlock>(s).Hits);
     }},
    {"TPlayer",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(FireClock);
         AppendValue(out, As<TPlayer>(s).FireClock);
         out += "," BOUNCERO_EXTRA(LastShot);
         AppendValue(out, As<TPlayer>(s).LastShot);
     }},
    {"TLaser",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(DY);
         AppendValue(out, As<TLaser>(s).DY);
     }},
    {"TGuns",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Kind);
         AppendValue(out, As<TGuns>(s).Kind);
     }},
    {"TBomb",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Kind);
         AppendValue(out, As<TBomb>(s).Kind);
     }},
    {"TBonus",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Kind);
         AppendValue(out, As<TBonus>(s).Kind);
     }},
    {"TBoss",
     [](std::string& out, const TSprite& s) {
         out += BOUNCERO_EXTRA(Hits);
         AppendValue(out, As<TBoss>(s).Hits);
     }},
};

#undef BOUNCERO_EXTRA

// The settings and record files the dump watches, relative to the game's folder.
const char* const WatchedFiles[] = {"System/BallSpeed/Speed.txt", "System/Levels/Levels.txt",
                                    "System/Result/MaxResult.txt"};

int64_t Nanoseconds(const struct timespec& t) {
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void AppendStrings(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i)
            out += ',';
        AppendJsonString(out, texts[i]);
    }
    out += ']';
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The dump

TReplayDump::TReplayDump(THeadlessGame& game, std::string exeDir)
    : FGame(game), FExeDir(std::move(exeDir)) {
    if (!FExeDir.empty() && FExeDir.back() != '/')
        FExeDir += '/';
    for (size_t i = 0; i < std::size(WatchedFiles); ++i)
        FStamps.push_back(Stamp(i));
}

TReplayDump::TFileStamp TReplayDump::Stamp(size_t file) const {
    TFileStamp stamp;
    struct stat info;
    if (::stat((FExeDir + WatchedFiles[file]).c_str(), &info) == 0) {
        stamp.Exists = true;
        stamp.Inode = info.st_ino;
        stamp.Modified = Nanoseconds(info.st_mtim);
        stamp.Changed = Nanoseconds(info.st_ctim);
        stamp.Size = int64_t(info.st_size);
    }
    return stamp;
}

void TReplayDump::AppendFields(std::string& out) {
    const TGameForm& game = FGame.Game();
    out += '{';
    bool first = true;
    for (const TFieldEntry& field : GameFields) {
        if (!first)
            out += ',';
        first = false;
        AppendKey(out, field.Name);
        field.Append(out, game);
    }
    out += '}';
}

void TReplayDump::AppendSprites(std::string& out) {
    TGameForm& game = FGame.Game();
    const TSpriteEngine& engine = game.DXSpriteEngine;
    // The listed sprites (all but the frame pieces), their places in the draw list, and a table
    // sorted by address to find a sprite's place in "s"; kept between lines to spare allocations.
    std::vector<const TSprite*>& listed = FListed;
    listed.clear();
    int borders = 0;
    for (int i = 0; i < engine.Count(); ++i) {
        const TSprite* sprite = engine.Items(i);
        if (std::strcmp(sprite->ClassName(), "TBorder") == 0)
            ++borders;
        else
            listed.push_back(sprite);
    }
    FByAddress.clear();
    for (size_t i = 0; i < listed.size(); ++i)
        FByAddress.emplace_back(listed[i], int(i));
    std::sort(FByAddress.begin(), FByAddress.end());
    auto placeOf = [&](const TSprite* sprite) {
        auto found =
            std::lower_bound(FByAddress.begin(), FByAddress.end(), std::make_pair(sprite, -1));
        return found != FByAddress.end() && found->first == sprite ? found->second : -1;
    };
    FDrawn.assign(listed.size(), -1);
    for (int i = 0; i < engine.DrawCount(); ++i) {
        int place = placeOf(engine.DrawItems(i));
        if (place >= 0)
            FDrawn[size_t(place)] = i;
    }

    out += '[';
    for (size_t i = 0; i < listed.size(); ++i) {
        const TSprite& s = *listed[i];
        const TImageSprite* image = dynamic_cast<const TImageSprite*>(&s);
        if (i)
            out += ',';
        out += '[';
        AppendJsonString(out, s.ClassName());
        out += ',';
        AppendJsonReal(out, s.X);
        out += ',';
        AppendJsonReal(out, s.Y);
        out += ',';
        AppendJsonInt(out, s.Z());
        out += ',';
        AppendJsonInt(out, s.Width);
        out += ',';
        AppendJsonInt(out, s.Height);
        out += ',';
        if (image && image->Image)
            AppendJsonString(out, image->Image->Name);
        else
            out += "null";
        out += ',';
        if (image) {
            AppendJsonReal(out, image->FramePos);
            out += ',';
            AppendJsonInt(out, image->FrameCount);
            out += ',';
            AppendJsonReal(out, image->FrameSpeed);
            out += ',';
            AppendBool(out, image->FrameLooped);
            out += ',';
            AppendBool(out, image->PixelTest);
        } else {
            out += "null,null,null,null,null";
        }
        out += ',';
        AppendBool(out, s.Collidable);
        out += ',';
        AppendBool(out, s.Dead());
        out += ",{";
        for (const TExtraEntry& extra : SpriteExtras)
            if (std::strcmp(extra.ClassName, s.ClassName()) == 0) {
                extra.Append(out, s);
                break;
            }
        out += "},";
        AppendJsonInt(out, FDrawn[i]);
        out += ']';
    }
    out += "],\"nborder\":";
    AppendJsonInt(out, borders);

    // The game's references, as places in "s".
    auto ref = [&](const TSprite* sprite) {
        int place = sprite ? placeOf(sprite) : -1;
        if (place < 0)
            out += "null";
        else
            AppendJsonInt(out, place);
    };
    out += ",\"refs\":{\"Player\":";
    ref(game.Player.Get());
    out += ",\"Ball1\":";
    ref(game.Balls[1].Get());
    out += ",\"Blocks\":[";
    for (int slot = 1; slot <= game.BlockCount && slot <= 100; ++slot) {
        if (slot > 1)
            out += ',';
        ref(game.Blocks[size_t(slot)].Get());
    }
    out += "]}";
}

void TReplayDump::AppendDialog(std::string& out) {
    TControlForm* dialog = FGame.Program->Control.get();
    if (!dialog || !dialog->IsOpen()) {
        out += "null";
        return;
    }
    out += '{';
    bool first = true;
    for (const std::string& edit : DialogEditNames()) {
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, edit);
        out += ':';
        AppendJsonString(out, dialog->EditText(edit));
    }
    out += '}';
}

void TReplayDump::AppendFiles(std::string& out) {
    out += '{';
    bool first = true;
    for (size_t i = 0; i < FStamps.size(); ++i) {
        TFileStamp now = Stamp(i);
        const TFileStamp& before = FStamps[i];
        bool written = now.Exists && (!before.Exists || now.Inode != before.Inode ||
                                      now.Modified != before.Modified ||
                                      now.Changed != before.Changed || now.Size != before.Size);
        FStamps[i] = now;
        if (!written)
            continue;
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, WatchedFiles[i]);
        out += ':';
        AppendJsonString(out, ReadWhole(FExeDir + WatchedFiles[i]));
    }
    out += '}';
}

std::string TReplayDump::State() {
    std::string out = "{\"f\":";
    AppendFields(out);
    out += ",\"s\":";
    AppendSprites(out);
    out += ",\"dialog\":";
    AppendDialog(out);
    out += '}';
    return out;
}

std::string TReplayDump::Line(int n, const std::string& cmd, int ran) {
    std::string out;
    out.reserve(16384);
    out += "{\"n\":";
    AppendJsonInt(out, n);
    out += ",\"cmd\":";
    AppendJsonString(out, cmd);
    if (ran >= 0) {
        out += ",\"ran\":";
        AppendBool(out, ran != 0);
    }
    out += ",\"f\":";
    AppendFields(out);
    out += ",\"s\":";
    AppendSprites(out);
    out += ",\"snd\":";
    AppendStrings(out, FGame.TakeSounds());
    out += ",\"err\":";
    AppendStrings(out, FGame.TakeBoxes());
    out += ",\"dialog\":";
    AppendDialog(out);
    out += ",\"files\":";
    AppendFiles(out);
    out += '}';
    return out;
}

// ---------------------------------------------------------------------------------------------
// Running a script

namespace {

std::string AbsoluteFolder(const TReplayCommand& command) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(command.Text, error);
    if (error || !std::filesystem::is_directory(path, error))
        throw EReplayError(command.Line, "no folder '" + command.Text + "'");
    std::string text = path.lexically_normal().string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool DialogOpen(THeadlessGame& game) {
    TControlForm* dialog = game.Program->Control.get();
    return dialog && dialog->IsOpen();
}

// One dialog command on the open dialog; an error it raises goes to the error box, and a dialog
// whose result is set closes.
void DialogCommand(THeadlessGame& game, const TReplayCommand& command) {
    TControlForm& dialog = *game.Program->Control;
    TApplication& app = game.Program->App;
    app.Guard([&] {
        switch (command.Kind) {
        case TReplayCommand::DialogSet:
            dialog.SetEditText(command.Name, command.Text);
            break;
        case TReplayCommand::DialogOk:
            dialog.OKButtonClick();
            break;
        case TReplayCommand::DialogCancel:
            dialog.CancelButtonClick();
            break;
        case TReplayCommand::DialogUp:
            dialog.SpinUp(command.Name);
            break;
        case TReplayCommand::DialogDown:
            dialog.SpinDown(command.Name);
            break;
        default:
            break;
        }
    });
    if (app.Modal() == &dialog && dialog.ModalResult != 0)
        app.EndModal();
}

} // namespace

void RunReplay(const TReplayScript& script, const TDumpSink& sink) {
    TReplayCommand here;
    here.Text = ".";
    std::string exeDir = AbsoluteFolder(here);
    std::string cwd = exeDir;
    for (const TReplayCommand& command : script.Commands) {
        if (command.Kind == TReplayCommand::ExeDir)
            exeDir = AbsoluteFolder(command);
        else if (command.Kind == TReplayCommand::Cwd)
            cwd = AbsoluteFolder(command);
    }

    THeadlessGame game(exeDir, cwd);
    TReplayDump dump(game, exeDir);
    for (const TReplayCommand& command : script.Commands) {
        switch (command.Kind) {
        case TReplayCommand::ExeDir:
        case TReplayCommand::Cwd:
            continue;
        case TReplayCommand::Start:
            game.Start();
            break;
        case TReplayCommand::Key: {
            bool delivered = game.Started() && !game.ShutDown() && game.Program->App.Active() &&
                             !game.Program->App.Modal();
            game.Key(command.Value);
            if (command.Value == 113 && delivered && !DialogOpen(game))
                throw EReplayError(command.Line,
                                   "F2 did not open the options dialog: this build has none yet");
            break;
        }
        case TReplayCommand::Press:
            for (int state : command.States)
                game.Press(state);
            continue;
        case TReplayCommand::Release:
            for (int state : command.States)
                game.Release(state);
            continue;
        case TReplayCommand::Active:
            game.SetActive(command.Value != 0);
            continue;
        case TReplayCommand::Tick:
        case TReplayCommand::Ticks: {
            int count = command.Kind == TReplayCommand::Tick ? 1 : command.Count;
            for (int i = 0; i < count; ++i) {
                bool ran = game.Tick(command.Value);
                if (!sink(dump.Line(command.Line, command.Word, ran ? 1 : 0)))
                    return;
            }
            continue;
        }
        case TReplayCommand::DialogSet:
        case TReplayCommand::DialogOk:
        case TReplayCommand::DialogCancel:
        case TReplayCommand::DialogUp:
        case TReplayCommand::DialogDown:
            if (DialogOpen(game))
                DialogCommand(game, command);
            break;
        }
        if (!sink(dump.Line(command.Line, command.Word, -1)))
            return;
    }
}

// ---------------------------------------------------------------------------------------------
// Image items

void WriteImageItems(TGameForm& game, const TDumpSink& sink) {
    TDXImageList* lists[] = {&game.DXImageList, &game.DXBonusImage, &game.DXBorderImage,
                             &game.DXLogoImage, &game.DXBossImageList};
    for (TDXImageList* list : lists) {
        for (int i = 0; i < list->Count(); ++i) {
            TPictureCollectionItem& item = list->Item(i);
            const TPicture& picture = item.Picture;
            std::string out = "{\"list\":";
            AppendJsonString(out, list->Name);
            out += ",\"name\":";
            AppendJsonString(out, item.Name);
            out += ",\"w\":";
            AppendJsonInt(out, picture.Width);
            out += ",\"h\":";
            AppendJsonInt(out, picture.Height);
            out += ",\"fw\":";
            AppendJsonInt(out, item.FrameWidth());
            out += ",\"fh\":";
            AppendJsonInt(out, item.FrameHeight());
            out += ",\"frames\":";
            AppendJsonInt(out, item.PatternCount());
            out += ",\"key\":";
            if (item.Transparent) {
                out += '[';
                AppendJsonInt(out, RedOf(item.TransparentColor));
                out += ',';
                AppendJsonInt(out, GreenOf(item.TransparentColor));
                out += ',';
                AppendJsonInt(out, BlueOf(item.TransparentColor));
                out += ']';
            } else {
                out += "null";
            }
            out += ",\"mask\":[";
            std::string row;
            for (int y = 0; y < picture.Height; ++y) {
                row.clear();
                for (int x = 0; x < picture.Width; ++x) {
                    bool clear = item.Transparent && picture.At(x, y) == item.TransparentColor;
                    row += clear ? '.' : '#';
                }
                if (y)
                    out += ',';
                AppendJsonString(out, row);
            }
            out += "]}";
            if (!sink(out))
                return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// JSON reading

const TJsonValue* TJsonValue::Member(const std::string& key) const {
    for (const auto& member : Members)
        if (member.first == key)
            return &member.second;
    return nullptr;
}

namespace {

class TJsonReader {
public:
    explicit TJsonReader(const std::string& text) : FText(text) {}

    TJsonValue Document() {
        TJsonValue value = Value();
        Blanks();
        if (FPos != FText.size())
            Fail("text after the value");
        return value;
    }

private:
    const std::string& FText;
    size_t FPos = 0;

    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error("bad JSON at character " + std::to_string(FPos + 1) + ": " + what);
    }
    void Blanks() {
        while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\t' ||
                                       FText[FPos] == '\n' || FText[FPos] == '\r'))
            ++FPos;
    }
    bool Take(char c) {
        Blanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    void Expect(char c) {
        if (!Take(c))
            Fail(std::string("expected '") + c + "'");
    }
    bool Word(const char* word) {
        size_t n = std::strlen(word);
        if (FText.compare(FPos, n, word) == 0) {
            FPos += n;
            return true;
        }
        return false;
    }
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x100) { // our own dumps: single bytes
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xc0 | (code >> 6));
            out += char(0x80 | (code & 0x3f));
        } else {
            out += char(0xe0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3f));
            out += char(0x80 | (code & 0x3f));
        }
    }
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            if (FPos >= FText.size())
                Fail("unterminated string");
            char c = FText[FPos++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (FPos >= FText.size())
                Fail("unterminated string");
            char e = FText[FPos++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                if (FPos + 4 > FText.size())
                    Fail("short \\u escape");
                unsigned code = 0;
                auto [end, ec] =
                    std::from_chars(FText.data() + FPos, FText.data() + FPos + 4, code, 16);
                if (ec != std::errc() || end != FText.data() + FPos + 4)
                    Fail("bad \\u escape");
                FPos += 4;
                AppendUtf8(out, code);
                break;
            }
            default:
                Fail("bad escape");
            }
        }
    }
    TJsonValue Value() {
        Blanks();
        TJsonValue value;
        if (FPos >= FText.size())
            Fail("missing value");
        char c = FText[FPos];
        if (c == '{') {
            ++FPos;
            value.Kind = TJsonValue::Object;
            if (Take('}'))
                return value;
            do {
                Blanks();
                std::string key = String();
                Expect(':');
                value.Members.emplace_back(std::move(key), Value());
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++FPos;
            value.Kind = TJsonValue::Array;
            if (Take(']'))
                return value;
            do
                value.Items.push_back(Value());
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            value.Kind = TJsonValue::String;
            value.Text = String();
        } else if (Word("true")) {
            value.Kind = TJsonValue::Bool;
            value.Flag = true;
        } else if (Word("false")) {
            value.Kind = TJsonValue::Bool;
        } else if (Word("null")) {
            value.Kind = TJsonValue::Null;
        } else {
            size_t start = FPos;
            while (FPos < FText.size() && (std::strchr("+-.eE", FText[FPos]) ||
                                           (FText[FPos] >= '0' && FText[FPos] <= '9')))
                ++FPos;
            value.Kind = TJsonValue::Number;
            value.Text = FText.substr(start, FPos - start);
            auto [end, ec] = std::from_chars(FText.data() + start, FText.data() + FPos, value.Real);
            if (value.Text.empty() || ec != std::errc() || end != FText.data() + FPos)
                Fail("bad number");
        }
        return value;
    }
};

std::string Show(const TJsonValue& value) {
    switch (value.Kind) {
    case TJsonValue::Null:
        return "null";
    case TJsonValue::Bool:
        return value.Flag ? "true" : "false";
    case TJsonValue::Number:
        return value.Text;
    case TJsonValue::String: {
        std::string out;
        AppendJsonString(out, value.Text);
        return out.size() > 200 ? out.substr(0, 200) + "..." : out;
    }
    case TJsonValue::Array:
        return "an array of " + std::to_string(value.Items.size());
    case TJsonValue::Object:
        return "an object of " + std::to_string(value.Members.size());
    }
    return "";
}

// The names of the places in a sprite's array.
const char* const SpriteColumns[] = {"class",      "X",          "Y",           "Z",
                                     "Width",      "Height",     "image",       "FramePos",
                                     "FrameCount", "FrameSpeed", "FrameLooped", "PixelTest",
                                     "Collidable", "Dead",       "extra",       "draw"};

// The first difference below a value, with the path that leads to it.
bool Differ(const TJsonValue& a, const TJsonValue& b, const std::string& path, std::string& out) {
    if (a.Kind != b.Kind) {
        out = path + ": expected " + Show(a) + ", got " + Show(b);
        return true;
    }
    switch (a.Kind) {
    case TJsonValue::Null:
        return false;
    case TJsonValue::Bool:
    case TJsonValue::String:
        if (a.Flag != b.Flag || a.Text != b.Text) {
            out = path + ": expected " + Show(a) + ", got " + Show(b);
            return true;
        }
        return false;
    case TJsonValue::Number:
        if (std::fabs(a.Real - b.Real) > 1e-6) {
            out = path + ": expected " + Show(a) + ", got " + Show(b);
            return true;
        }
        return false;
    case TJsonValue::Array: {
        bool sprites = path == "s";
        size_t n = std::min(a.Items.size(), b.Items.size());
        for (size_t i = 0; i < n; ++i) {
            std::string item = path + "[" + std::to_string(i) + "]";
            const TJsonValue& x = a.Items[i];
            if (sprites) {
                // A sprite: name its class and the property.
                if (!x.Items.empty() && x.Items[0].Kind == TJsonValue::String)
                    item += " (" + x.Items[0].Text + ")";
                const TJsonValue& y = b.Items[i];
                if (x.Kind == TJsonValue::Array && y.Kind == TJsonValue::Array &&
                    x.Items.size() == y.Items.size()) {
                    for (size_t k = 0; k < x.Items.size(); ++k) {
                        std::string column = k < std::size(SpriteColumns)
                                                 ? SpriteColumns[k]
                                                 : "[" + std::to_string(k) + "]";
                        if (Differ(x.Items[k], y.Items[k], item + " " + column, out))
                            return true;
                    }
                    continue;
                }
            }
            if (Differ(x, b.Items[i], item, out))
                return true;
        }
        if (a.Items.size() != b.Items.size()) {
            out = path + ": expected " + std::to_string(a.Items.size()) + " items, got " +
                  std::to_string(b.Items.size());
            if (sprites && a.Items.size() > n && !a.Items[n].Items.empty())
                out += " (the first one missing is a " + Show(a.Items[n].Items[0]) + ")";
            if (sprites && b.Items.size() > n && !b.Items[n].Items.empty())
                out += " (the first one more is a " + Show(b.Items[n].Items[0]) + ")";
            return true;
        }
        return false;
    }
    case TJsonValue::Object: {
        size_t n = std::min(a.Members.size(), b.Members.size());
        for (size_t i = 0; i < n; ++i) {
            const std::string& key = a.Members[i].first;
            std::string member = path.empty() ? key : path + "." + key;
            if (key != b.Members[i].first) {
                out = (path.empty() ? std::string("the line") : path) + ": expected key \"" + key +
                      "\", got \"" + b.Members[i].first + "\"";
                return true;
            }
            if (Differ(a.Members[i].second, b.Members[i].second, member, out))
                return true;
        }
        if (a.Members.size() != b.Members.size()) {
            out = (path.empty() ? std::string("the line") : path) + ": expected " +
                  std::to_string(a.Members.size()) + " keys, got " +
                  std::to_string(b.Members.size());
            return true;
        }
        return false;
    }
    }
    return false;
}

} // namespace

TJsonValue ParseJson(const std::string& text) {
    return TJsonReader(text).Document();
}

std::string DumpLineDifference(const std::string& expected, const std::string& actual) {
    TJsonValue a, b;
    try {
        a = ParseJson(expected);
    } catch (const std::exception& e) {
        return std::string("the expected line is no JSON (") + e.what() + ")";
    }
    try {
        b = ParseJson(actual);
    } catch (const std::exception& e) {
        return std::string("the line is no JSON (") + e.what() + ")";
    }
    std::string out;
    Differ(a, b, "", out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Expectations

uint64_t DumpHash(uint64_t hash, const std::string& line) {
    for (char c : line) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    hash ^= '\n';
    hash *= 1099511628211ull;
    return hash;
}

namespace {

std::string Hex(uint64_t value) {
    char buffer[17];
    auto result = std::to_chars(buffer, buffer + 16, value, 16);
    std::string text(buffer, result.ptr);
    return std::string(16 - text.size(), '0') + text;
}

const char* const ExpectationTitle = "bouncero-replay expectation 1";

// What the script line of a dump line was, for reports.
std::string WhereFrom(const std::string& line) {
    try {
        TJsonValue value = ParseJson(line);
        const TJsonValue* n = value.Member("n");
        const TJsonValue* cmd = value.Member("cmd");
        if (n && cmd)
            return " (script line " + n->Text + ", " + cmd->Text + ")";
    } catch (const std::exception&) {
    }
    return "";
}

} // namespace

TExpectationWriter::TExpectationWriter(int every) : FEvery(every < 1 ? 1 : every) {}

void TExpectationWriter::Add(const std::string& line) {
    ++FCount;
    FHash = DumpHash(FHash, line);
    if ((FCount - 1) % FEvery == 0) {
        FStored[FCount] = line;
        FChunkHash = DumpHashStart;
    }
    FChunkHash = DumpHash(FChunkHash, line);
    if (FCount % FEvery == 0)
        FChunks.push_back(FChunkHash);
    FLast = line;
}

std::string TExpectationWriter::Text() const {
    std::string out = std::string(ExpectationTitle) + "\n";
    out += "every " + std::to_string(FEvery) + "\n";
    out += "lines " + std::to_string(FCount) + "\n";
    out += "hash " + Hex(FHash) + "\n";
    std::vector<uint64_t> chunks = FChunks;
    if (FCount % FEvery != 0)
        chunks.push_back(FChunkHash);
    if (FEvery > 1)
        for (size_t i = 0; i < chunks.size(); ++i)
            out += "chunk " + std::to_string(i + 1) + " " + Hex(chunks[i]) + "\n";
    std::map<int64_t, std::string> stored = FStored;
    if (FCount > 0)
        stored[FCount] = FLast;
    for (const auto& [index, line] : stored)
        out += "line " + std::to_string(index) + " " + line + "\n";
    return out;
}

TExpectationCheck::TExpectationCheck(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != ExpectationTitle)
        throw std::runtime_error("not a replay expectation (its first line must be \"" +
                                 std::string(ExpectationTitle) + "\")");
    while (std::getline(in, line)) {
        std::string word = line.substr(0, line.find(' '));
        std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
        try {
            if (word == "every") {
                FEvery = std::stoi(rest);
            } else if (word == "lines") {
                FLines = std::stoll(rest);
            } else if (word == "hash") {
                FHash = std::stoull(rest, nullptr, 16);
            } else if (word == "chunk") {
                size_t blank = rest.find(' ');
                size_t index = std::stoul(rest.substr(0, blank));
                if (index != FChunks.size() + 1 || blank == std::string::npos)
                    throw std::runtime_error("chunks out of order");
                FChunks.push_back(std::stoull(rest.substr(blank + 1), nullptr, 16));
            } else if (word == "line") {
                size_t blank = rest.find(' ');
                if (blank == std::string::npos)
                    throw std::runtime_error("a line without its text");
                FStored[std::stoll(rest.substr(0, blank))] = rest.substr(blank + 1);
            } else if (!word.empty() && word[0] != '#') {
                throw std::runtime_error("unknown entry '" + word + "'");
            }
        } catch (const std::exception& e) {
            throw std::runtime_error("bad expectation entry \"" + line.substr(0, 60) +
                                     "\": " + e.what());
        }
    }
    if (FEvery < 1)
        throw std::runtime_error("bad expectation: every must be 1 or more");
}

void TExpectationCheck::CloseChunk() {
    if (FEvery <= 1 || !FReport.empty() || !FPending.empty())
        return;
    size_t index = size_t((FCount - 1) / FEvery);
    if (index < FChunks.size() && FChunks[index] != FChunkHash) {
        int64_t first = int64_t(index) * FEvery + 1;
        FPending = "lines " + std::to_string(first) + " to " + std::to_string(FCount) +
                   WhereFrom(FLast) +
                   ": the dump differs from the recorded one (only a hash of these lines is "
                   "stored; line " +
                   std::to_string(first) + " itself matched)";
    }
}

bool TExpectationCheck::Add(const std::string& line) {
    if (!FReport.empty())
        return false;
    ++FCount;
    FRunHash = DumpHash(FRunHash, line);
    if ((FCount - 1) % FEvery == 0)
        FChunkHash = DumpHashStart;
    FChunkHash = DumpHash(FChunkHash, line);
    FLast = line;
    auto stored = FStored.find(FCount);
    if (stored != FStored.end()) {
        std::string difference = DumpLineDifference(stored->second, line);
        if (!difference.empty()) {
            FReport = "line " + std::to_string(FCount) + WhereFrom(line) + ": " + difference;
            if (!FPending.empty())
                FReport = FPending + "; then " + FReport;
            return false;
        }
        if (!FPending.empty()) {
            // The stored line after the hashed ones agrees: the difference stays within them.
            FReport = FPending;
            return false;
        }
    }
    if (FCount % FEvery == 0)
        CloseChunk();
    return FReport.empty();
}

std::string TExpectationCheck::Finish() {
    if (!FReport.empty())
        return FReport;
    if (!FPending.empty())
        return FPending;
    if (FCount != FLines)
        return "the dump has " + std::to_string(FCount) + " lines, the recorded one " +
               std::to_string(FLines);
    if (FCount % FEvery != 0)
        CloseChunk();
    if (!FPending.empty())
        return FPending;
    if (FRunHash != FHash)
        return "the dump differs from the recorded one (its hash is " + Hex(FRunHash) +
               ", the recorded " + Hex(FHash) + ")";
    return "";
}
