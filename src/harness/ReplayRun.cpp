// Running a replay script on a headless game, and the image items with their masks.
#include "harness/Replay.h"

#include "engine/Platform.h"
#include "options/Options.h"

#include <filesystem>
#include <memory>

namespace {

// The folder a script names (on its line), as an absolute path without a final "/".
std::string AbsoluteFolder(std::string_view folder, int line) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(folder, error);
    if (error || !std::filesystem::is_directory(path, error))
        throw EReplayError(line, "no folder '" + std::string(folder) + "'");
    std::string text = path.lexically_normal().string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// A recording made with other pictures would decide collisions with other masks: refused.
void CheckItems(THeadlessGame& game, const TReplayCommand& command) {
    if (!game.Started())
        throw EReplayError(command.Line, "'items' comes after start");
    const std::string here = HexChecksum(ImageItemsChecksum(game.Game()));
    if (here != command.Text())
        throw EReplayError(command.Line,
                           "the recording was made with other pictures (their checksum is " +
                               std::string(command.Text()) + ", this game's is " + here +
                               "): it cannot be replayed here");
}

bool DialogOpen(THeadlessGame& game) {
    TControlForm* dialog = game.Program->Control.get();
    return dialog && dialog->IsOpen();
}

// The folders a script's game runs in: its game folder and its working folder.
struct TReplayFolders {
    // A recording plays in a scratch folder of its own, holding the files it carries, with the
    // built game's pictures: nothing of the player's is read or written.
    std::unique_ptr<TTempDir> Scratch;
    std::string ExeDir, Cwd;
};

TReplayFolders ScriptFolders(const TReplayScript& script) {
    TReplayFolders folders;
    folders.ExeDir = AbsoluteFolder(".", 0);
    folders.Cwd = folders.ExeDir;
    if (script.Recorded) {
        folders.Scratch = std::make_unique<TTempDir>();
        folders.ExeDir = folders.Scratch->Path();
        folders.Cwd = BuiltGameDir();
    }
    for (const TReplayCommand& command : script.Commands) {
        if (command.Kind == TReplayCommand::ExeDir)
            folders.ExeDir = AbsoluteFolder(command.Text(), command.Line);
        else if (command.Kind == TReplayCommand::Cwd)
            folders.Cwd = AbsoluteFolder(command.Text(), command.Line);
    }
    return folders;
}

// A script's game as it runs, with its dump.
class TReplayRun {
public:
    TReplayRun(const TReplayFolders& folders, const TDumpSink& sink)
        : FExeDir(folders.ExeDir), FOutcomes(FExeDir + "/"), FGame(FExeDir, folders.Cwd),
          FDump(FGame, FExeDir), FSink(sink) {
        // The recorded outcomes of file operations stand in for the game's own (to its very
        // end).
        FGame.Platform.FileSystem.Recorded = &FOutcomes;
    }
    // Carries out one command; false when the sink stops the run.
    bool Carry(const TReplayCommand& command);

private:
    std::string FExeDir;
    TRecordedOutcomes FOutcomes;
    THeadlessGame FGame;
    THeadlessDump FDump;
    const TDumpSink& FSink;

    // Carries out a command that writes no dump line of its own; false for any other.
    bool Prepare(const TReplayCommand& command);
    // The commands that act on the game, a dump line after each.
    void Act(const TReplayCommand& command);
    void Key(const TReplayCommand& command);
    bool RunTicks(const TReplayCommand& command);
};

bool TReplayRun::Carry(const TReplayCommand& command) {
    if (Prepare(command))
        return true;
    if (command.Kind == TReplayCommand::Tick || command.Kind == TReplayCommand::Ticks)
        return RunTicks(command);
    Act(command);
    return FSink(FDump.Line(command.Line, command.Word(), -1));
}

bool TReplayRun::Prepare(const TReplayCommand& command) {
    if (FOutcomes.Add(command))
        return true;
    switch (command.Kind) {
    case TReplayCommand::ExeDir:
    case TReplayCommand::Cwd:
    case TReplayCommand::Recording:
        return true;
    case TReplayCommand::File:
    case TReplayCommand::NoFile:
        PlaceRecordedFile(FExeDir, command);
        // What the recording put there is no write of the game's.
        FDump.Restamp();
        return true;
    case TReplayCommand::Items:
        CheckItems(FGame, command);
        return true;
    case TReplayCommand::Press:
        FGame.Platform.HeldStates |= command.States;
        return true;
    case TReplayCommand::Release:
        FGame.Platform.HeldStates &= ~command.States;
        return true;
    case TReplayCommand::Active:
        FGame.SetActive(command.Value != 0);
        return true;
    case TReplayCommand::Sound:
        FGame.Program->SoundAtStart = command.Value != 0;
        return true;
    default:
        return false;
    }
}

void TReplayRun::Act(const TReplayCommand& command) {
    if (command.Kind == TReplayCommand::Start)
        FGame.Start();
    else if (command.Kind == TReplayCommand::Key)
        Key(command);
    else if (command.IsDialog() && DialogOpen(FGame))
        ApplyDialogCommand(FGame.Program->App, *FGame.Program->Control, command);
}

void TReplayRun::Key(const TReplayCommand& command) {
    const bool delivered = FGame.Started() && !FGame.ShutDown() && FGame.Program->App.Active() &&
                           !FGame.Program->App.Modal();
    FGame.Key(command.Value);
    if (command.Value == VK::F2 && delivered && !DialogOpen(FGame))
        throw EReplayError(command.Line,
                           "F2 did not open the options dialog: this build has none yet");
}

bool TReplayRun::RunTicks(const TReplayCommand& command) {
    const int count = command.Kind == TReplayCommand::Tick ? 1 : command.Count;
    for (int i = 0; i < count; ++i) {
        const bool ran = FGame.Tick(command.Value);
        if (!FSink(FDump.Line(command.Line, command.Word(), ran ? 1 : 0)))
            return false;
    }
    return true;
}

} // namespace

THeadlessDumpSource::THeadlessDumpSource(THeadlessGame& game, std::string exeDir)
    : FGame(game), FExeDir(std::move(exeDir)) {
    if (!FExeDir.empty() && FExeDir.back() != '/')
        FExeDir += '/';
}

TControlForm* THeadlessDumpSource::Dialog() {
    return FGame.Program->Control.get();
}

void RunReplay(const TReplayScript& script, const TDumpSink& sink) {
    const TReplayFolders folders = ScriptFolders(script);
    TReplayRun run(folders, sink);
    for (const TReplayCommand& command : script.Commands)
        if (!run.Carry(command))
            return;
}
