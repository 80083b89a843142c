// Recorded games: the live game written down, as it is played, as a replay script that
// `bouncero-replay` reproduces step by step, with the files it started from, the checksum of
// its pictures and, when asked, the live game's own dump to prove it.
#pragma once

#include "replay/Replay.h"
#include "shell/ForwardingPlatform.h"
#include "shell/Program.h"
#include "shell/RecordFile.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The file system of a recorded game: it reads and writes as the game's own, and tells what
// became of each read, writability check and write of the game's System folder.
class TRecordingFileSystem : public TFileSystem {
public:
    // The folder whose System files are noted, ending in "/" (the game's ExeDir).
    std::string Watched;
    using TOperation = TFileOutcomes::TOperation;
    // One operation: relative name, and whether it went through (a read found the file), found
    // no file (reads only) or failed with an error.
    struct TEvent {
        TOperation Operation = TOperation::Read;
        std::string Name;
        enum TResult { Done, Missing, Failed } Result = Done;
        std::string Text; // a read: the content; a failure: the error's text
    };
    // The operations since the last call, in order.
    std::vector<TEvent> TakeEvents() { return std::exchange(FEvents, {}); }
    std::vector<uint8_t> ReadFile(const std::string& path) override;
    void CheckWritable(const std::string& path) override;
    void ReplaceFiles(const std::vector<TReplacement>& files) override;

private:
    std::vector<TEvent> FEvents;
    // The name of a watched file, or empty.
    std::string WatchedName(const std::string& path) const;
    // Runs the operation, noting its outcome (a failure is raised on).
    template <class F> void Note(TOperation operation, const std::string& name, F&& run);
};

// The real platform on the recording file system: the game's files are read and written as
// ever, and what became of each operation is noted for the recording.
class TRecordingPlatform : public TForwardingPlatform {
public:
    explicit TRecordingPlatform(TPlatform& inner);
    TFileSystem& Files() override { return FFiles; }

    TRecordingFileSystem FFiles;
};

// A recording's first lines: its format, and what it is. False when they cannot be written.
bool WriteRecordingHeader(TRecordFile& script);

// Follows the game as the program's observer, and is the live dump's source.
class TRecorder : public TGameObserver, public TDumpSource {
public:
    // Writes the script to script (after its header, written here unless it is already) and,
    // when dump is not null, the live dump to dump; both must outlive the recorder. Observes
    // the program's game from now on.
    TRecorder(TProgram& program, TRecordingPlatform& platform, TRecordFile& script,
              TRecordFile* dump);
    ~TRecorder() override;

    // A file that stopped being writable, as one line for the player ("the recording game.rec
    // stopped at line 812: No space left on device"); empty while both are written.
    std::string Failure() const;

    void Started() override;
    void KeyDelivered(int key) override;
    void KeyHandled() override;
    void TickStarting() override;
    void TickRan(int lag) override;
    void ActiveChanged(bool active) override;
    void DialogAction(const std::string& action, const std::string& edit, bool done) override;
    // Kept while a live dump wants them (it takes them each line; nothing else does).
    void SoundStarted(const std::string& list, const std::string& item) override;
    void BoxShown(const std::string& text) override;
    void ShutDown() override;

    TGameForm& Game() override { return *FProgram.Game; }
    TControlForm* Dialog() override { return FProgram.Control.get(); }
    std::vector<std::string> TakeSounds() override { return std::exchange(FSounds, {}); }
    std::vector<std::string> TakeBoxes() override { return std::exchange(FBoxes, {}); }
    std::string RealPath(const std::string& relative) const override;

private:
    // Writes one script line (at once, so that a crash keeps it) and returns its number; 0
    // once the recording could not be written.
    int Write(const std::string& line);
    void WriteDump(int line, const std::string& command, int ran);
    // A file that cannot be written any more: the player is told, and the game goes on
    // without it (without the dump too when the recording stopped: it could not be replayed).
    void Stopped(const TRecordFile& file, const char* what);
    // What the next command needs before it: the file operations and what came of them, the
    // input states as the tick read them, the dialog's edits as they stand.
    void WriteFileEvents();
    void WriteStates();
    void WriteEdits();

    TProgram& FProgram;
    TRecordingPlatform& FPlatform;
    TRecordFile& FScript;
    TRecordFile* FDump;
    std::unique_ptr<TReplayDump> FDumper;
    std::string FExeDir;
    std::string FFailure;
    int FPendingKey = -1;       // a key delivered whose line is not written yet
    int FKeyLine = 0;           // the line of a key whose dump waits for the shut-down
    bool FTickCouldRun = false; // whether the display could draw when the tick began
    uint64_t FStates = 0;       // the input states as the script holds them
    std::map<std::string, std::string> FReadContent; // what each file was last recorded as
    std::map<std::string, std::string> FEdits;       // the dialog's edits as the script has them
    std::vector<std::string> FSounds, FBoxes;        // since the last dump line, for it
};
