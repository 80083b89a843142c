// Replay scripts: reading and checking every line before anything runs.
#include "replay/Replay.h"

#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "engine/Input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

EReplayError::EReplayError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      Line(line) {}

std::string EscapeFileText(std::string_view bytes) {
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

bool SafeRelativeName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.rfind("System/", 0) != 0)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
                return false;
        start = end + 1;
    }
    return true;
}

const char* TScriptTexts::Add(std::string_view name, std::string_view text) {
    const size_t size = name.size() + text.size();
    if (size == 0)
        return "";
    // Small texts share blocks; a large one (a map's content) takes a block of its own size and
    // leaves the shared block as it was, so that no block is left mostly empty.
    constexpr size_t BlockSize = 64 << 10;
    char* at;
    if (size > BlockSize / 16) {
        FBlocks.push_back(std::make_unique<char[]>(size));
        at = FBlocks.back().get();
    } else {
        if (!FShared || FUsed + size > BlockSize) {
            FBlocks.push_back(std::make_unique<char[]>(BlockSize));
            FShared = FBlocks.back().get();
            FUsed = 0;
        }
        at = FShared + FUsed;
        FUsed += size;
    }
    std::copy(name.begin(), name.end(), at);
    std::copy(text.begin(), text.end(), at + name.size());
    return at;
}

const char* TReplayCommand::Word() const {
    switch (Kind) {
    case ExeDir:
        return "exedir";
    case Cwd:
        return "cwd";
    case Start:
        return "start";
    case Key:
        return "key";
    case Press:
        return "press";
    case Release:
        return "release";
    case Tick:
        return "tick";
    case Ticks:
        return "ticks";
    case Active:
        return "active";
    case Sound:
        return "sound";
    case DialogSet:
    case DialogOk:
    case DialogCancel:
    case DialogUp:
    case DialogDown:
        return "dialog";
    case Recording:
        return "recording";
    case File:
        return "file";
    case NoFile:
        return "nofile";
    case Items:
        return "items";
    case NoRead:
        return "noread";
    case Writable:
        return "writable";
    case Unwritable:
        return "unwritable";
    case Wrote:
        return "wrote";
    case NoWrite:
        return "nowrite";
    }
    return "";
}

bool TReplayCommand::IsDialog() const {
    return Kind == DialogSet || Kind == DialogOk || Kind == DialogCancel || Kind == DialogUp ||
           Kind == DialogDown;
}

bool TReplayScript::Starts() const {
    return std::any_of(Commands.begin(), Commands.end(),
                       [](const TReplayCommand& c) { return c.Kind == TReplayCommand::Start; });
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
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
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
bool WholeNumber(std::string_view text, int64_t low, int64_t high, int32_t& value) {
    if (text.empty() || text.size() > 12)
        return false;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high)
        return false;
    value = int32_t(v);
    return true;
}

// The input state a script names: up, down, left, right, b1 .. b32.
int StateNumber(std::string_view name) {
    if (name == "up")
        return isUp;
    if (name == "down")
        return isDown;
    if (name == "left")
        return isLeft;
    if (name == "right")
        return isRight;
    int32_t n = 0;
    if (name.size() >= 2 && name[0] == 'b' && name[1] != '0' && name[1] != '+' && name[1] != '-' &&
        WholeNumber(name.substr(1), 1, 32, n))
        return isButton1 + n - 1;
    return -1;
}

bool KnownEdit(std::string_view name) {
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
void NameAndText(std::string_view line, int words, std::string_view& name, std::string_view& text) {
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
    text = i < line.size() ? line.substr(i + 1) : std::string_view();
}

// Undoes EscapeFileText; false on an escape it never writes.
bool UnescapeFileText(std::string_view text, std::string& bytes) {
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

// Reads one line into a command; its name and text go into the script's store.
class TLineParser {
public:
    TLineParser(std::string_view raw, int n, TScriptTexts& texts) : FRaw(raw), FTexts(texts) {
        FCommand.Line = n;
    }
    TReplayCommand Parse();

private:
    std::string_view FRaw;
    TScriptTexts& FTexts;
    TReplayCommand FCommand;
    std::vector<std::string_view> FWords; // the words before any comment
    size_t Args() const { return FWords.size() - 1; }

    [[noreturn]] void Refuse(const std::string& message) const {
        throw EReplayError(FCommand.Line, message);
    }
    void Keep(std::string_view name, std::string_view text);
    void NeedArgs(size_t count, const char* what) const;
    int32_t Lag(std::string_view text) const;
    void FileName(std::string_view name);
    // The commands whose name and text run to the end of the line.
    void DialogSet();
    void NamedText(TReplayCommand::TKind kind);
    // The commands read by their words, comment taken off.
    void Folder(TReplayCommand::TKind kind);
    void Version();
    void NamedFile(TReplayCommand::TKind kind);
    void ItemsChecksum();
    void States(TReplayCommand::TKind kind);
    void Start();
    void KeyCode();
    void Tick();
    void Ticks();
    void Switch(TReplayCommand::TKind kind);
    void Dialog();
    // A line read whole, its text kept with any '#' in it: false when it is none of those.
    bool ParseWholeLine();
    // Any other line, read by its command word.
    void ParseWords();
};

void TLineParser::Keep(std::string_view name, std::string_view text) {
    FCommand.FTexts = FTexts.Add(name, text);
    FCommand.FNameSize = uint32_t(name.size());
    FCommand.FTextSize = uint32_t(text.size());
}

void TLineParser::NeedArgs(size_t count, const char* what) const {
    const std::string word(FWords[0]);
    if (Args() < count)
        Refuse("'" + word + "' needs " + what);
    if (Args() > count)
        Refuse("too many arguments for '" + word + "' (it takes " + what + ")");
}

int32_t TLineParser::Lag(std::string_view text) const {
    int32_t value = 0;
    if (!WholeNumber(text, 1, std::numeric_limits<int32_t>::max(), value))
        Refuse("the lag count must be a whole number of 1 or more, not '" + std::string(text) +
               "'");
    return value;
}

void TLineParser::FileName(std::string_view name) {
    if (!SafeRelativeName(name))
        Refuse("'" + std::string(FCommand.Word()) +
               "' needs a file of the game's folder (System/...), not '" + std::string(name) + "'");
}

// "dialog set NAME TEXT".
void TLineParser::DialogSet() {
    FCommand.Kind = TReplayCommand::DialogSet;
    std::string_view name, text;
    NameAndText(FRaw, 2, name, text);
    if (name.empty() || name[0] == '#')
        Refuse("'dialog set' needs an edit name (" + EditList() + ") and a text");
    if (!KnownEdit(name))
        Refuse("unknown edit '" + std::string(name) + "' (edits: " + EditList() + ")");
    Keep(name, text);
}

// "file NAME TEXT", and the error lines "noread", "unwritable" and "nowrite" NAME TEXT: as with
// "dialog set", a text with blanks or '#' is kept as it is; it is escaped as a file's content.
void TLineParser::NamedText(TReplayCommand::TKind kind) {
    FCommand.Kind = kind;
    std::string_view name, escaped;
    NameAndText(FRaw, 1, name, escaped);
    FileName(name);
    std::string text;
    if (!UnescapeFileText(escaped, text))
        Refuse(std::string(kind == TReplayCommand::File ? "the content of " : "the text for ") +
               std::string(name) + " holds a bad escape");
    if (kind != TReplayCommand::File && text.empty())
        Refuse("'" + std::string(FCommand.Word()) + "' needs the error's text after the file");
    Keep(name, text);
}

// "exedir PATH", "cwd PATH": the rest of the line, blanks around it taken off.
void TLineParser::Folder(TReplayCommand::TKind kind) {
    FCommand.Kind = kind;
    std::string_view line = FRaw.substr(0, FRaw.find('#'));
    size_t start = line.find(FWords[0]) + FWords[0].size();
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    size_t end = line.size();
    while (end > start && IsBlank(line[end - 1]))
        --end;
    if (end == start)
        Refuse("'" + std::string(FWords[0]) + "' needs a folder");
    Keep({}, line.substr(start, end - start));
}

void TLineParser::Version() {
    NeedArgs(1, "the format's version");
    FCommand.Kind = TReplayCommand::Recording;
    if (!WholeNumber(FWords[1], 0, 1000000, FCommand.Value) || FCommand.Value != RecordingVersion)
        Refuse("a recording of version '" + std::string(FWords[1]) +
               "', which this build does not read (it reads version " +
               std::to_string(RecordingVersion) + ")");
}

// "nofile NAME", "writable NAME", "wrote NAME".
void TLineParser::NamedFile(TReplayCommand::TKind kind) {
    FCommand.Kind = kind;
    NeedArgs(1, "a file of the game's folder");
    FileName(FWords[1]);
    Keep(FWords[1], {});
}

void TLineParser::ItemsChecksum() {
    NeedArgs(1, "a checksum of 16 hex digits");
    FCommand.Kind = TReplayCommand::Items;
    const std::string_view hash = FWords[1];
    if (hash.size() != 16 || !std::all_of(hash.begin(), hash.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }))
        Refuse("'items' needs a checksum of 16 hex digits, not '" + std::string(hash) + "'");
    Keep({}, hash);
}

void TLineParser::States(TReplayCommand::TKind kind) {
    FCommand.Kind = kind;
    if (Args() == 0)
        Refuse("'" + std::string(FWords[0]) + "' needs input states (up down left right b1..b32)");
    for (size_t i = 1; i < FWords.size(); ++i) {
        const int state = StateNumber(FWords[i]);
        if (state < 0)
            Refuse("unknown input state '" + std::string(FWords[i]) +
                   "' (up down left right b1..b32)");
        FCommand.States |= uint64_t(1) << state;
    }
}

void TLineParser::Ticks() {
    NeedArgs(2, "a number of ticks and a lag count");
    FCommand.Kind = TReplayCommand::Ticks;
    if (!WholeNumber(FWords[1], 1, MaxTicksRepeat, FCommand.Count))
        Refuse("the number of ticks must be a whole number from 1 to " +
               std::to_string(MaxTicksRepeat) + ", not '" + std::string(FWords[1]) + "'");
    FCommand.Value = Lag(FWords[2]);
}

void TLineParser::Dialog() {
    if (Args() == 0)
        Refuse("'dialog' needs an action: set, ok, cancel, up, down");
    const std::string action(FWords[1]);
    if (action == "ok" || action == "cancel") {
        if (Args() > 1)
            Refuse("too many arguments for 'dialog " + action + "'");
        FCommand.Kind = action == "ok" ? TReplayCommand::DialogOk : TReplayCommand::DialogCancel;
    } else if (action == "up" || action == "down") {
        if (Args() < 2)
            Refuse("'dialog " + action + "' needs an edit name (" + EditList() + ")");
        if (Args() > 2)
            Refuse("too many arguments for 'dialog " + action + "'");
        if (!KnownEdit(FWords[2]))
            Refuse("unknown edit '" + std::string(FWords[2]) + "' (edits: " + EditList() + ")");
        FCommand.Kind = action == "up" ? TReplayCommand::DialogUp : TReplayCommand::DialogDown;
        Keep(FWords[2], {});
    } else {
        Refuse("unknown dialog action '" + action + "' (set, ok, cancel, up, down)");
    }
}

// "start", which takes nothing.
void TLineParser::Start() {
    NeedArgs(0, "no arguments");
    FCommand.Kind = TReplayCommand::Start;
}

// "key CODE".
void TLineParser::KeyCode() {
    NeedArgs(1, "a virtual-key code");
    FCommand.Kind = TReplayCommand::Key;
    if (!WholeNumber(FWords[1], 0, 65535, FCommand.Value))
        Refuse("the key must be a virtual-key code from 0 to 65535, not '" +
               std::string(FWords[1]) + "'");
}

// "tick LAG".
void TLineParser::Tick() {
    NeedArgs(1, "a lag count");
    FCommand.Kind = TReplayCommand::Tick;
    FCommand.Value = Lag(FWords[1]);
}

// "active 0|1", "sound 0|1".
void TLineParser::Switch(TReplayCommand::TKind kind) {
    NeedArgs(1, "0 or 1");
    FCommand.Kind = kind;
    if (FWords[1] != "0" && FWords[1] != "1")
        Refuse("'" + std::string(FWords[0]) + "' takes 0 or 1, not '" + std::string(FWords[1]) +
               "'");
    FCommand.Value = FWords[1] == "1";
}

bool TLineParser::ParseWholeLine() {
    const std::vector<std::string_view> all = Words(FRaw);
    if (all.size() >= 2 && all[0] == "dialog" && all[1] == "set") {
        DialogSet();
        return true;
    }
    const struct {
        const char* Word;
        TReplayCommand::TKind Kind;
    } texts[] = {{"file", TReplayCommand::File},
                 {"noread", TReplayCommand::NoRead},
                 {"unwritable", TReplayCommand::Unwritable},
                 {"nowrite", TReplayCommand::NoWrite}};
    for (const auto& t : texts)
        if (all[0] == t.Word) {
            NamedText(t.Kind);
            return true;
        }
    return false;
}

void TLineParser::ParseWords() {
    using P = TLineParser;
    using C = TReplayCommand;
    static const struct {
        const char* Word;
        void (*Read)(TLineParser& parser);
    } commands[] = {
        {"exedir", [](P& p) { p.Folder(C::ExeDir); }},
        {"cwd", [](P& p) { p.Folder(C::Cwd); }},
        {"recording", [](P& p) { p.Version(); }},
        {"nofile", [](P& p) { p.NamedFile(C::NoFile); }},
        {"writable", [](P& p) { p.NamedFile(C::Writable); }},
        {"wrote", [](P& p) { p.NamedFile(C::Wrote); }},
        {"items", [](P& p) { p.ItemsChecksum(); }},
        {"start", [](P& p) { p.Start(); }},
        {"key", [](P& p) { p.KeyCode(); }},
        {"press", [](P& p) { p.States(C::Press); }},
        {"release", [](P& p) { p.States(C::Release); }},
        {"tick", [](P& p) { p.Tick(); }},
        {"ticks", [](P& p) { p.Ticks(); }},
        {"active", [](P& p) { p.Switch(C::Active); }},
        {"sound", [](P& p) { p.Switch(C::Sound); }},
        {"dialog", [](P& p) { p.Dialog(); }},
    };
    for (const auto& command : commands)
        if (FWords[0] == command.Word) {
            command.Read(*this);
            return;
        }
    Refuse("unknown command '" + std::string(FWords[0]) + "'");
}

TReplayCommand TLineParser::Parse() {
    // The lines whose text runs to the end of the line are read before any comment is taken off.
    if (!ParseWholeLine()) {
        FWords = Words(FRaw.substr(0, FRaw.find('#')));
        ParseWords();
    }
    return FCommand;
}

// A line that holds a command: something other than blanks before any '#'.
bool HoldsCommand(std::string_view line) {
    for (char c : line)
        if (!IsBlank(c))
            return c != '#';
    return false;
}

// How many lines hold a command, so that the commands take exactly the room they need.
size_t CommandLines(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        count += HoldsCommand(line);
        pos = end + 1;
    }
    return count;
}

// The order the commands must come in, checked as each is read.
void CheckPlace(TReplayScript& script, const TReplayCommand& command, bool& inputSeen) {
    const int n = command.Line;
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
            throw EReplayError(n, "'" + std::string(command.Word()) +
                                      "' must come before start and every other command");
    } else {
        inputSeen = true;
    }
}

} // namespace

TReplayScript ParseReplayScript(std::string_view text) {
    TReplayScript script;
    script.Texts = std::make_shared<TScriptTexts>();
    script.Commands.reserve(CommandLines(text));
    bool inputSeen = false;
    int64_t ticks = 0;
    bool started = false;
    int n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A recording stopped by a crash or a kill may end in the middle of a line: it plays up
        // to the last whole one.
        if (end == std::string_view::npos && script.Recorded)
            break;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++n;
        if (line.size() > MaxScriptLineBytes)
            throw EReplayError(n, "a line longer than " + std::to_string(MaxScriptLineBytes) +
                                      " bytes, the most a line may hold");
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!HoldsCommand(line))
            continue;
        TReplayCommand command = TLineParser(line, n, *script.Texts).Parse();
        CheckPlace(script, command, inputSeen);
        if (command.Kind == TReplayCommand::Tick || command.Kind == TReplayCommand::Ticks) {
            ticks += command.Count;
            if (ticks > MaxScriptTicks)
                throw EReplayError(n, "more than " + std::to_string(MaxScriptTicks) +
                                          " ticks in all, the most a script may run");
        }
        // The sound the game starts with is set before it starts.
        if (command.Kind == TReplayCommand::Sound && started)
            throw EReplayError(n, "'sound' must come before start");
        started = started || command.Kind == TReplayCommand::Start;
        script.Commands.push_back(command);
    }
    return script;
}

TReplayScript LoadReplayScript(const std::string& path) {
    // Read as the game reads its own files: a pipe or a device is refused rather than waited
    // on, and nothing longer than any script.
    TFileSystem files;
    files.TextLimit = files.FileLimit = MaxScriptBytes;
    std::vector<uint8_t> bytes;
    try {
        bytes = files.ReadFile(path);
    } catch (const EInOutError& e) {
        throw EReplayError(0, "cannot read the script " + path + ": " + e.what());
    }
    return ParseReplayScript(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
