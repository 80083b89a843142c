// Running replays on the headless game, and checking their dumps: the comparison of two dump
// lines and the stored expectations. The formats themselves are in replay/Replay.h.
#pragma once

#include "harness/HeadlessGame.h"
#include "replay/Replay.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// What a headless game's dump is taken from; its settings and record files are in exeDir.
class THeadlessDumpSource : public TDumpSource {
public:
    THeadlessDumpSource(THeadlessGame& game, std::string exeDir);
    TGameForm& Game() override { return FGame.Game(); }
    TControlForm* Dialog() override;
    std::vector<std::string> TakeSounds() override { return FGame.TakeSounds(); }
    std::vector<std::string> TakeBoxes() override { return FGame.TakeBoxes(); }
    std::string RealPath(const std::string& relative) const override { return FExeDir + relative; }

private:
    THeadlessGame& FGame;
    std::string FExeDir;
};

// The dump of a headless game.
class THeadlessDump : private THeadlessDumpSource, public TReplayDump {
public:
    THeadlessDump(THeadlessGame& game, std::string exeDir)
        : THeadlessDumpSource(game, std::move(exeDir)),
          TReplayDump(static_cast<TDumpSource&>(*this)) {}
};

// Runs a script on a fresh headless game from the current directory. The folders are checked
// before anything runs (EReplayError naming the line); a delivered F2 after which the options
// dialog is not open stops the run with EReplayError, as this build then has no dialog.
void RunReplay(const TReplayScript& script, const TDumpSink& sink);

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
