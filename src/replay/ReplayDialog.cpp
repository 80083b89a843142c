// The commands a replay and a playback carry out alike: a recording's files put in place, the
// outcomes of its file operations, and the options dialog's commands.
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "options/Options.h"
#include "replay/Replay.h"

#include <algorithm>
#include <cerrno>

void PlaceRecordedFile(const std::string& folder, const TReplayCommand& command) {
    TFileSystem files;
    const std::string path =
        folder + (folder.empty() || folder.back() == '/' ? "" : "/") + std::string(command.Name());
    try {
        if (command.Kind == TReplayCommand::NoFile) {
            files.RemoveFile(path);
            return;
        }
        files.MakeFolders(path.substr(0, path.rfind('/')));
        files.WriteFileAtomic(path,
                              std::vector<uint8_t>(command.Text().begin(), command.Text().end()));
    } catch (const EInOutError& e) {
        // A file that is not there is what the recording wants.
        if (command.Kind == TReplayCommand::NoFile && e.Code == ENOENT)
            return;
        throw EReplayError(
            command.Line,
            "cannot " +
                std::string(command.Kind == TReplayCommand::NoFile ? "take away " : "write ") +
                path + ": " + e.what());
    }
}

bool TRecordedOutcomes::Add(const TReplayCommand& command) {
    using TKind = TReplayCommand::TKind;
    TOutcome outcome;
    switch (command.Kind) {
    case TKind::NoRead:
        outcome.Operation = TOperation::Read;
        break;
    case TKind::Writable:
    case TKind::Unwritable:
        outcome.Operation = TOperation::Check;
        break;
    case TKind::Wrote:
    case TKind::NoWrite:
        outcome.Operation = TOperation::Write;
        break;
    default:
        return false;
    }
    outcome.Name = command.Name();
    outcome.Failed = command.Kind == TKind::NoRead || command.Kind == TKind::Unwritable ||
                     command.Kind == TKind::NoWrite;
    outcome.Text = command.Text();
    FPending.push_back(std::move(outcome));
    return true;
}

bool TRecordedOutcomes::Take(TOperation operation, const std::string& resolved) {
    if (FPending.empty() || resolved.compare(0, FFolder.size(), FFolder) != 0)
        return false;
    const std::string name = resolved.substr(FFolder.size());
    auto found = std::find_if(FPending.begin(), FPending.end(), [&](const TOutcome& o) {
        return o.Operation == operation && o.Name == name;
    });
    if (found == FPending.end())
        return false;
    const TOutcome outcome = std::move(*found);
    FPending.erase(found);
    if (outcome.Failed)
        throw EInOutError(EIO, outcome.Text);
    return true;
}

void ApplyDialogCommand(TApplication& app, TControlForm& dialog, const TReplayCommand& command) {
    const std::string name(command.Name());
    app.Guard([&] {
        switch (command.Kind) {
        case TReplayCommand::DialogSet:
            dialog.SetEditText(name, std::string(command.Text()));
            break;
        case TReplayCommand::DialogOk:
            dialog.OKButtonClick();
            break;
        case TReplayCommand::DialogCancel:
            dialog.CancelButtonClick();
            break;
        case TReplayCommand::DialogUp:
            dialog.SpinUp(name);
            break;
        case TReplayCommand::DialogDown:
            dialog.SpinDown(name);
            break;
        default:
            break;
        }
    });
    if (app.Modal() == &dialog && dialog.ModalResult != 0)
        app.EndModal();
}
