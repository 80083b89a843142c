// Running a replay script on a headless game, and the image items with their masks.
#include "harness/Replay.h"

#include "engine/Input.h"
#include "engine/Platform.h"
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
#include <memory>
#include <sstream>
#include <sys/stat.h>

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
    std::string exeDir = AbsoluteFolder(".", 0);
    std::string cwd = exeDir;
    // A recording plays in a scratch folder of its own, holding the files it carries, with the
    // built game's pictures: nothing of the player's is read or written.
    std::unique_ptr<TTempDir> scratch;
    if (script.Recorded) {
        scratch = std::make_unique<TTempDir>();
        exeDir = scratch->Path();
        cwd = BuiltGameDir();
    }
    for (const TReplayCommand& command : script.Commands) {
        if (command.Kind == TReplayCommand::ExeDir)
            exeDir = AbsoluteFolder(command.Text(), command.Line);
        else if (command.Kind == TReplayCommand::Cwd)
            cwd = AbsoluteFolder(command.Text(), command.Line);
    }

    // The recorded outcomes of file operations stand in for the game's own (to its very end).
    TRecordedOutcomes outcomes(exeDir + "/");
    THeadlessGame game(exeDir, cwd);
    game.Platform.FileSystem.Recorded = &outcomes;
    THeadlessDump dump(game, exeDir);
    for (const TReplayCommand& command : script.Commands) {
        switch (command.Kind) {
        case TReplayCommand::ExeDir:
        case TReplayCommand::Cwd:
        case TReplayCommand::Recording:
            continue;
        case TReplayCommand::File:
        case TReplayCommand::NoFile:
            PlaceRecordedFile(exeDir, command);
            // What the recording put there is no write of the game's.
            dump.Restamp();
            continue;
        case TReplayCommand::Items:
            CheckItems(game, command);
            continue;
        case TReplayCommand::NoRead:
        case TReplayCommand::Writable:
        case TReplayCommand::Unwritable:
        case TReplayCommand::Wrote:
        case TReplayCommand::NoWrite:
            outcomes.Add(command);
            continue;
        case TReplayCommand::Start:
            game.Start();
            break;
        case TReplayCommand::Key: {
            bool delivered = game.Started() && !game.ShutDown() && game.Program->App.Active() &&
                             !game.Program->App.Modal();
            game.Key(command.Value);
            if (command.Value == VK::F2 && delivered && !DialogOpen(game))
                throw EReplayError(command.Line,
                                   "F2 did not open the options dialog: this build has none yet");
            break;
        }
        case TReplayCommand::Press:
            game.Platform.HeldStates |= command.States;
            continue;
        case TReplayCommand::Release:
            game.Platform.HeldStates &= ~command.States;
            continue;
        case TReplayCommand::Active:
            game.SetActive(command.Value != 0);
            continue;
        case TReplayCommand::Sound:
            game.Program->SoundAtStart = command.Value != 0;
            continue;
        case TReplayCommand::Tick:
        case TReplayCommand::Ticks: {
            int count = command.Kind == TReplayCommand::Tick ? 1 : command.Count;
            for (int i = 0; i < count; ++i) {
                bool ran = game.Tick(command.Value);
                if (!sink(dump.Line(command.Line, command.Word(), ran ? 1 : 0)))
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
                ApplyDialogCommand(game.Program->App, *game.Program->Control, command);
            break;
        }
        if (!sink(dump.Line(command.Line, command.Word(), -1)))
            return;
    }
}
