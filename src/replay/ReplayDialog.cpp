// The commands a replay and a playback carry out alike: a recording's files put in place, and
// the options dialog's commands.
#include "options/Options.h"
#include "replay/Replay.h"

#include <filesystem>
#include <fstream>

void PlaceRecordedFile(const std::string& folder, const TReplayCommand& command) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(folder) / command.Name;
    std::error_code error;
    if (command.Kind == TReplayCommand::NoFile) {
        fs::remove(path, error);
        return;
    }
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(command.Text.data(), std::streamsize(command.Text.size()));
    if (!out.flush())
        throw EReplayError(command.Line, "cannot write " + path.string());
}

void ApplyDialogCommand(TApplication& app, TControlForm& dialog, const TReplayCommand& command) {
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
