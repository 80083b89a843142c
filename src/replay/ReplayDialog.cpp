// The options dialog commands of a script, as a replay and a playback carry them out.
#include "options/Options.h"
#include "replay/Replay.h"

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
