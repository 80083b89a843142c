// The replay formats, shared by the game (recording and playing back) and the tools: the
// script of inputs, the state dump, and the image items with their masks.
#pragma once

#include "engine/FileSystem.h"
#include "game/Game.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

class TApplication;
class TControlForm;

// A script refused (Line: its line number), or a run that cannot go on.
class EReplayError : public std::runtime_error {
public:
    EReplayError(int line, const std::string& message);
    int Line;
};

// One command of a script.
struct TReplayCommand {
    enum TKind : uint8_t {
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
        DialogDown,
        // A recording's own: what it started from and what it was made with.
        Recording, // recording VERSION: the script is a recorded game (first command)
        File,      // file NAME TEXT: the game read the file NAME of its folder and found TEXT
        NoFile,    // nofile NAME: the game looked for the file NAME and found none
        Items,     // items HASH: the checksum of the image items the game was played with
        // What became of the game's other file operations, which a replay takes as recorded.
        NoRead,     // noread NAME TEXT: reading NAME was refused with the error TEXT
        Writable,   // writable NAME: the check before a write found NAME writable
        Unwritable, // unwritable NAME TEXT: that check failed with the error TEXT
        Wrote,      // wrote NAME: the game replaced NAME's content
        NoWrite,    // nowrite NAME TEXT: replacing NAME's content failed with the error TEXT
        Sound       // sound 0 / sound 1: the sound as the start-up leaves it (before start)
    };
    TKind Kind = Start;
    int32_t Line = 0;
    int32_t Count = 1;   // ticks: how many
    int32_t Value = 0;   // key: the code; tick, ticks: the lag count; active, sound: 0, 1
    uint64_t States = 0; // press, release: bit i for input state i
    // dialog: the edit; file, nofile, noread, writable...: the file's relative name.
    std::string_view Name() const { return {FTexts, FNameSize}; }
    // exedir, cwd: the path; dialog set: the edit's new text; file: the content (unescaped);
    // noread, unwritable, nowrite: the error's text (unescaped); items: the checksum in hex.
    std::string_view Text() const { return {FTexts + FNameSize, FTextSize}; }
    // The command word, as the dump's "cmd" names it.
    const char* Word() const;
    // One of the dialog's actions: set, ok, cancel, up, down.
    bool IsDialog() const;

    // The name and the text, one after the other, in the script's own store. A command is kept
    // this small because a long recording holds millions of them.
    const char* FTexts = "";
    uint32_t FNameSize = 0;
    uint32_t FTextSize = 0;
};

// Where a script's names and texts are kept: blocks that never move once written, so that
// the commands can point into them.
class TScriptTexts {
public:
    // name and text one after the other; returns where they begin.
    const char* Add(std::string_view name, std::string_view text);

private:
    std::vector<std::unique_ptr<char[]>> FBlocks;
    char* FShared = nullptr; // the block small texts go into, FUsed bytes of it taken
    size_t FUsed = 0;
};

struct TReplayScript {
    std::vector<TReplayCommand> Commands;
    // A recorded game (its first command is "recording"): it carries its files and the
    // checksum of its pictures, and may end with a line cut short, which is left out.
    bool Recorded = false;
    // What the commands' names and texts point into: shared by copies of the script.
    std::shared_ptr<TScriptTexts> Texts;
    // Whether a "start" runs the game's start-up (a recording without one shows nothing).
    bool Starts() const;
};

// The recording format's version, written by "recording" and the only one read.
constexpr int RecordingVersion = 1;

// A file's content as a "file" line holds it: backslash escapes for the backslash (\\), CR
// (\r), LF (\n), tab (\t) and every other byte below 0x20 or from 0x7f up (\xHH).
std::string EscapeFileText(std::string_view bytes);
// A relative name a "file" or "nofile" line may hold: inside the game's folder ("System/...",
// letters, digits, '.', '_', '-' and '/' separators, no empty, "." or ".." part).
bool SafeRelativeName(std::string_view name);

// What a script may cost. An hour of recorded play holds under 2 MB; a line holds at most one
// file's content (MaxTextFileBytes), each byte escaped in at most 4, with its name.
constexpr size_t MaxScriptBytes = size_t(16) << 20;
constexpr size_t MaxScriptLineBytes = 4 * MaxTextFileBytes + 1024;
// The most ticks one "ticks" line repeats (over 4 hours of play at 60 a second), and the most
// a whole script runs (46 hours): more than any test or soak asks for.
constexpr int32_t MaxTicksRepeat = 1000000;
constexpr int64_t MaxScriptTicks = 10000000;

// Reads and checks a whole script; throws EReplayError naming the first bad line, or the first
// line past a limit, before anything runs. Its memory is a small multiple of the text's size.
TReplayScript ParseReplayScript(std::string_view text);
// Reads a script file; throws EReplayError (line 0) with the reason when it cannot be read:
// missing, not a regular file (a pipe is never waited on), or longer than MaxScriptBytes.
TReplayScript LoadReplayScript(const std::string& path);

// The names the dialog commands accept, in the order the dump lists the edits.
const std::vector<std::string>& DialogEditNames();

// JSON pieces as the dump writes them: reals in the shortest form that reads back to the same
// double (integral ones without a fraction, 97 not 97.0; not finite: null); strings with
// quotes, backslashes and control characters escaped, bytes from 0x80 up as \u0080..\u00ff.
void AppendJsonReal(std::string& out, double value);
void AppendJsonInt(std::string& out, int64_t value);
void AppendJsonString(std::string& out, const std::string& text);

// What a dump is taken from: a headless game in replays, the live game while it records.
class TDumpSource {
public:
    virtual ~TDumpSource() = default;
    virtual TGameForm& Game() = 0;
    virtual TControlForm* Dialog() = 0;
    // The sounds started and the error boxes shown since the previous call.
    virtual std::vector<std::string> TakeSounds() = 0;
    virtual std::vector<std::string> TakeBoxes() = 0;
    // Where a file of the game's folder ("System/Result/MaxResult.txt") really is.
    virtual std::string RealPath(const std::string& relative) const = 0;
};

// The dump of one game: writes its lines and keeps track of what happened since the previous
// one (sounds, error boxes, files written).
class TReplayDump {
public:
    // The settings and record files are watched from now on.
    explicit TReplayDump(TDumpSource& source);
    // The files as they are now become what later writes are told from (after a replay has
    // put a recording's files in place).
    void Restamp();
    // One dump line for script line n and its command word; ran is -1 on lines of commands other
    // than ticks, else whether the tick ran.
    std::string Line(int n, const std::string& cmd, int ran);
    // The state part alone, as one JSON object: "f", "s", "nborder", "refs" and "dialog".
    std::string State();

private:
    struct TFileStamp {
        bool Exists = false;
        uint64_t Inode = 0;
        int64_t Modified = 0;
        int64_t Changed = 0;
        int64_t Size = -1;
    };
    TDumpSource& FSource;
    TFileSystem FFiles; // looks at the watched files and reads what was written to them
    std::vector<TFileStamp> FStamps;
    // The listed sprites (all but the frame pieces), a table of them by address to find a
    // sprite's place in "s", and their places in the draw list; kept between lines to spare
    // allocations.
    std::vector<const TSprite*> FListed;
    std::vector<std::pair<const TSprite*, int>> FByAddress;
    std::vector<int> FDrawn;
    TFileStamp Stamp(size_t file);
    // What the watched file holds now; empty when it cannot be read.
    std::string WrittenText(size_t file);
    void AppendFields(std::string& out);
    // Lists the sprites, returning how many frame pieces were left out.
    int ListSprites();
    void PlaceListed();
    // A listed sprite's place in "s", else -1.
    int PlaceOf(const TSprite* sprite) const;
    void AppendSprites(std::string& out);
    // The game's references, as places in "s".
    void AppendRef(std::string& out, const TSprite* sprite) const;
    void AppendRefs(std::string& out);
    void AppendDialog(std::string& out);
    void AppendFiles(std::string& out);
};

// A recording's "file" command carried out in the game folder standing in for the recorded
// one: the file written with its content (folders made as needed), or for "nofile" removed.
// Throws EReplayError naming the line when it cannot be written.
void PlaceRecordedFile(const std::string& folder, const TReplayCommand& command);

// What the recorded game's file operations came to ("noread", "writable", "unwritable",
// "wrote", "nowrite"), given to its replay's file system in their place: each outcome, once its
// line is met, is taken by the game's next such operation on its file. A recorded failure is
// raised with the recorded text and nothing is tried; a recorded success of a check needs no
// look, one of a write is still written.
class TRecordedOutcomes : public TFileOutcomes {
public:
    // folder: the game's folder as the game names it, ending in "/".
    explicit TRecordedOutcomes(std::string folder) : FFolder(std::move(folder)) {}
    // True when the command is one of the outcomes (and it is kept).
    bool Add(const TReplayCommand& command);
    bool Take(TOperation operation, const std::string& resolved) override;

private:
    struct TOutcome {
        TOperation Operation;
        std::string Name;
        bool Failed = false;
        std::string Text;
    };
    std::string FFolder;
    std::vector<TOutcome> FPending;
};

// A dialog command (set, ok, cancel, up, down) carried out on the open dialog, as a player's
// action would be: an error it raises goes to the error box; a dialog whose result is set by it
// closes (when the loop does not block in it).
void ApplyDialogCommand(TApplication& app, TControlForm& dialog, const TReplayCommand& command);

// 64-bit FNV-1a over a dump line and its line end, chained from the previous value.
uint64_t DumpHash(uint64_t hash, const std::string& line);
constexpr uint64_t DumpHashStart = 14695981039346656037ull;

// A function given every dump line (without its line end); returning false stops the run.
using TDumpSink = std::function<bool(const std::string& line)>;
// Every image item of the game's five lists, one JSON object per line: list, name, picture and
// frame sizes, frame count, transparent colour, and the mask rows ('#' opaque, '.' transparent).
void WriteImageItems(TGameForm& game, const TDumpSink& sink);
// The 64-bit FNV-1a hash of those lines, each with its line end: what a recording's "items"
// line holds, so that a game made with other pictures (other masks) is not replayed wrongly.
uint64_t ImageItemsChecksum(TGameForm& game);
// A checksum as "items" writes it: 16 lowercase hex digits.
std::string HexChecksum(uint64_t value);
