// Replays: scripts of inputs run on a headless game, the state dump they write, the image
// items with their masks, and the check of a dump against a stored expectation.
#pragma once

#include "harness/HeadlessGame.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A script refused (Line: its line number), or a run that cannot go on.
class EReplayError : public std::runtime_error {
public:
    EReplayError(int line, const std::string& message);
    int Line;
};

// One command of a script.
struct TReplayCommand {
    enum TKind {
        ExeDir,
        Cwd,
        Start,
        Key,
        Press,
        Release,
        Tick,
        Ticks,
        Active,
        DialogSet,
        DialogOk,
        DialogCancel,
        DialogUp,
        DialogDown
    };
    TKind Kind = Start;
    int Line = 0;
    std::string Word;        // the command word, as the dump's "cmd" names it
    int Count = 1;           // ticks: how many
    int Value = 0;           // key: the code; tick, ticks: the lag count; active: 0 or 1
    std::vector<int> States; // press, release: input state numbers
    std::string Name;        // dialog: the edit
    std::string Text;        // exedir, cwd: the path; dialog set: the edit's new text
};

struct TReplayScript {
    std::vector<TReplayCommand> Commands;
};

// Reads and checks a whole script; throws EReplayError naming the first bad line.
TReplayScript ParseReplayScript(const std::string& text);
// Reads a script file; throws EReplayError (line 0) when it cannot be read.
TReplayScript LoadReplayScript(const std::string& path);

// The names the dialog commands accept, in the order the dump lists the edits.
const std::vector<std::string>& DialogEditNames();

// JSON pieces as the dump writes them: reals in the shortest form that reads back to the same
// double (integral ones without a fraction, 97 not 97.0; not finite: null); strings with
// quotes, backslashes and control characters escaped, bytes from 0x80 up as \u0080..\u00ff.
void AppendJsonReal(std::string& out, double value);
void AppendJsonInt(std::string& out, int64_t value);
void AppendJsonString(std::string& out, const std::string& text);

// The dump of one game: writes its lines and keeps track of what happened since the previous
// one (sounds, error boxes, files written).
class TReplayDump {
public:
    // exeDir: the game's folder, whose settings and record files are watched.
    TReplayDump(THeadlessGame& game, std::string exeDir);
    // One dump line for script line n and its command word; ran is -1 on lines of commands other
    // than ticks, else whether the tick ran.
    std::string Line(int n, const std::string& cmd, int ran);
    // The state part alone, as one JSON object: "f", "s", "nborder", "refs" and "dialog".
    std::string State();

private:
    struct TFileStamp {
        bool Exists = false;
        ino_t Inode = 0;
        int64_t Modified = 0;
        int64_t Changed = 0;
        int64_t Size = -1;
    };
    THeadlessGame& FGame;
    std::string FExeDir;
    std::vector<TFileStamp> FStamps;
    std::vector<const TSprite*> FListed;
    std::vector<std::pair<const TSprite*, int>> FByAddress;
    std::vector<int> FDrawn;
    TFileStamp Stamp(size_t file) const;
    void AppendFields(std::string& out);
    void AppendSprites(std::string& out);
    void AppendDialog(std::string& out);
    void AppendFiles(std::string& out);
};

// A function given every dump line (without its line end); returning false stops the run.
using TDumpSink = std::function<bool(const std::string& line)>;

// Runs a script on a fresh headless game from the current directory. The folders are checked
// before anything runs (EReplayError naming the line); a delivered F2 after which the options
// dialog is not open stops the run with EReplayError, as this build then has no dialog.
void RunReplay(const TReplayScript& script, const TDumpSink& sink);

// Every image item of the game's five lists, one JSON object per line: list, name, picture and
// frame sizes, frame count, transparent colour, and the mask rows ('#' opaque, '.' transparent).
void WriteImageItems(TGameForm& game, const TDumpSink& sink);

// A parsed JSON value, members in the order written.
struct TJsonValue {
    // Defined where the type is complete: a pair holding the type itself cannot be checked
    // inside its own definition (clang refuses the implicit ones).
    TJsonValue();
    TJsonValue(const TJsonValue&);
    TJsonValue(TJsonValue&&) noexcept;
    TJsonValue& operator=(const TJsonValue&);
    TJsonValue& operator=(TJsonValue&&) noexcept;
    ~TJsonValue();

    enum TKind { Null, Bool, Number, String, Array, Object };
    TKind Kind = Null;
    bool Flag = false;
    double Real = 0;
    std::string Text; // a string's value; a number's text
    std::vector<TJsonValue> Items;
    std::vector<std::pair<std::string, TJsonValue>> Members;
    const TJsonValue* Member(const std::string& key) const;
};
// Parses one JSON value; throws std::runtime_error on bad text.
TJsonValue ParseJson(const std::string& text);

// Where two dump lines first differ, comparing value by value with reals within 1e-6, as a
// sentence naming the field ("s[3] (TBall) Y: expected 410, got 412.5"); empty when they agree.
std::string DumpLineDifference(const std::string& expected, const std::string& actual);

// 64-bit FNV-1a over a dump line and its line end, chained from the previous value.
uint64_t DumpHash(uint64_t hash, const std::string& line);
constexpr uint64_t DumpHashStart = 14695981039346656037ull;

// A stored expectation: lines 1, 1 + Every, 1 + 2 Every... and the last line in full, a hash
// of each run of Every lines, and a hash and count of the whole dump.
class TExpectationWriter {
public:
    explicit TExpectationWriter(int every);
    void Add(const std::string& line);
    std::string Text() const;

private:
    int FEvery;
    int64_t FCount = 0;
    uint64_t FHash = DumpHashStart;
    uint64_t FChunkHash = DumpHashStart;
    std::string FLast;
    std::map<int64_t, std::string> FStored;
    std::vector<uint64_t> FChunks;
};

// Checks a dump, line by line as it comes, against a stored expectation.
class TExpectationCheck {
public:
    // Throws std::runtime_error when the text is no expectation.
    explicit TExpectationCheck(const std::string& text);
    int Every() const { return FEvery; }
    // False once a difference has been found (the rest need not be given).
    bool Add(const std::string& line);
    // Empty when the dump matched; otherwise the report of the first difference.
    std::string Finish();

private:
    int FEvery = 1;
    int64_t FLines = 0;
    uint64_t FHash = 0;
    std::map<int64_t, std::string> FStored;
    std::vector<uint64_t> FChunks;
    int64_t FCount = 0;
    uint64_t FRunHash = DumpHashStart;
    uint64_t FChunkHash = DumpHashStart;
    std::string FLast;
    std::string FReport;
    std::string FPending; // a run of hashed lines that differs, reported with what follows
    void CloseChunk();
};
