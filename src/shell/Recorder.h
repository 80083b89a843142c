// Recorded games: the live game written down, as it is played, as a replay script that
// `bouncero-replay` reproduces step by step, with the files it started from, the checksum of
// its pictures and, when asked, the live game's own dump to prove it.
#pragma once

#include "replay/Replay.h"
#include "shell/ForwardingPlatform.h"
#include "shell/Program.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The file system of a recorded game: it reads and writes as the game's own, and tells which
// files of the game's System folder were read and what they held.
class TRecordingFileSystem : public TFileSystem {
public:
    // The folder whose System files are noted, ending in "/" (the game's ExeDir).
    std::string Watched;
    // The reads since the last call: relative name and content; no content when missing.
    struct TRead {
        std::string Name;
        bool Found = false;
        std::string Content;
    };
    std::vector<TRead> TakeReads() { return std::exchange(FReads, {}); }
    std::vector<uint8_t> ReadFile(const std::string& path) override;

private:
    std::vector<TRead> FReads;
};

// The real platform, with the files read noted, and the sounds started and the error boxes
// shown while a live dump wants them (it takes them each line; nothing else does).
class TRecordingPlatform : public TForwardingPlatform {
public:
    explicit TRecordingPlatform(TPlatform& inner);
    void SoundStarted(const std::string& list, const std::string& item) override;
    void ShowMessageBox(const std::string& caption, const std::string& text) override;
    TFileSystem& Files() override { return FFiles; }

    TRecordingFileSystem FFiles;
    bool KeepEvents = false;
    std::vector<std::string> Sounds, Boxes;
};

class TRecorder : public TProgramObserver, public TDumpSource {
public:
    // Writes the script to script and, when dump is not null, the live dump to dump; both
    // stay open until the recorder goes. Hooks itself into the program.
    TRecorder(TProgram& program, TRecordingPlatform& platform, std::FILE* script, std::FILE* dump);
    ~TRecorder() override;

    void Started() override;
    void KeyDelivered(int key) override;
    void KeyHandled() override;
    void TickStarting() override;
    void TickRan(int lag) override;
    void ActiveChanged(bool active) override;
    void ShutDown() override;

    TGameForm& Game() override { return *FProgram.Game; }
    TControlForm* Dialog() override { return FProgram.Control.get(); }
    std::vector<std::string> TakeSounds() override { return std::exchange(FPlatform.Sounds, {}); }
    std::vector<std::string> TakeBoxes() override { return std::exchange(FPlatform.Boxes, {}); }
    std::string RealPath(const std::string& relative) const override;

private:
    void DialogAction(const std::string& action, const std::string& edit, bool done);
    // Writes one script line (flushed at once, so that a crash keeps it) and returns its number.
    int Write(const std::string& line);
    void WriteDump(int line, const std::string& command, int ran);
    // What the next command needs before it: the files read, the input states as the tick
    // read them, the dialog's edits as they stand.
    void WriteReads();
    void WriteStates();
    void WriteEdits();

    TProgram& FProgram;
    TRecordingPlatform& FPlatform;
    std::FILE* FScript;
    std::FILE* FDump;
    std::unique_ptr<TReplayDump> FDumper;
    std::string FExeDir;
    int FLines = 0;
    int FPendingKey = -1;       // a key delivered whose line is not written yet
    int FKeyLine = 0;           // the line of a key whose dump waits for the shut-down
    int FActionLine = 0;        // the line of the dialog action being carried out
    bool FTickCouldRun = false; // whether the display could draw when the tick began
    uint64_t FStates = 0;       // the input states as the script holds them
    std::map<std::string, std::string> FReadContent; // what each file was last recorded as
    std::map<std::string, std::string> FEdits;       // the dialog's edits as the script has them
};
