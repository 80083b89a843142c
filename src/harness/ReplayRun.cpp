// Running a replay script on a headless game, and the image items with their masks.
#include "harness/Replay.h"

#include "engine/Input.h"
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
#include <sstream>
#include <sys/stat.h>

namespace {

std::string AbsoluteFolder(const TReplayCommand& command) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(command.Text, error);
    if (error || !std::filesystem::is_directory(path, error))
        throw EReplayError(command.Line, "no folder '" + command.Text + "'");
    std::string text = path.lexically_normal().string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool DialogOpen(THeadlessGame& game) {
    TControlForm* dialog = game.Program->Control.get();
    return dialog && dialog->IsOpen();
}

// One dialog command on the open dialog; an error it raises goes to the error box, and a dialog
// whose result is set closes.
void DialogCommand(THeadlessGame& game, const TReplayCommand& command) {
    TControlForm& dialog = *game.Program->Control;
    TApplication& app = game.Program->App;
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

} // namespace

void RunReplay(const TReplayScript& script, const TDumpSink& sink) {
    TReplayCommand here;
    here.Text = ".";
    std::string exeDir = AbsoluteFolder(here);
    std::string cwd = exeDir;
    for (const TReplayCommand& command : script.Commands) {
        if (command.Kind == TReplayCommand::ExeDir)
            exeDir = AbsoluteFolder(command);
        else if (command.Kind == TReplayCommand::Cwd)
            cwd = AbsoluteFolder(command);
    }

    THeadlessGame game(exeDir, cwd);
    TReplayDump dump(game, exeDir);
    for (const TReplayCommand& command : script.Commands) {
        switch (command.Kind) {
        case TReplayCommand::ExeDir:
        case TReplayCommand::Cwd:
            continue;
        case TReplayCommand::Start:
            game.Start();
            break;
        case TReplayCommand::Key: {
            bool delivered = game.Started() && !game.ShutDown() && game.Program->App.Active() &&
                             !game.Program->App.Modal();
            game.Key(command.Value);
            if (command.Value == 113 && delivered && !DialogOpen(game))
                throw EReplayError(command.Line,
                                   "F2 did not open the options dialog: this build has none yet");
            break;
        }
        case TReplayCommand::Press:
            for (int state : command.States)
                game.Press(state);
            continue;
        case TReplayCommand::Release:
            for (int state : command.States)
                game.Release(state);
            continue;
        case TReplayCommand::Active:
            game.SetActive(command.Value != 0);
            continue;
        case TReplayCommand::Tick:
        case TReplayCommand::Ticks: {
            int count = command.Kind == TReplayCommand::Tick ? 1 : command.Count;
            for (int i = 0; i < count; ++i) {
                bool ran = game.Tick(command.Value);
                if (!sink(dump.Line(command.Line, command.Word, ran ? 1 : 0)))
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
                DialogCommand(game, command);
            break;
        }
        if (!sink(dump.Line(command.Line, command.Word, -1)))
            return;
    }
}

// Image items

void WriteImageItems(TGameForm& game, const TDumpSink& sink) {
    TDXImageList* lists[] = {&game.DXImageList, &game.DXBonusImage, &game.DXBorderImage,
                             &game.DXLogoImage, &game.DXBossImageList};
    for (TDXImageList* list : lists) {
        for (int i = 0; i < list->Count(); ++i) {
            TPictureCollectionItem& item = list->Item(i);
            const TPicture& picture = item.Picture;
            std::string out = "{\"list\":";
            AppendJsonString(out, list->Name);
            out += ",\"name\":";
            AppendJsonString(out, item.Name);
            out += ",\"w\":";
            AppendJsonInt(out, picture.Width);
            out += ",\"h\":";
            AppendJsonInt(out, picture.Height);
            out += ",\"fw\":";
            AppendJsonInt(out, item.FrameWidth());
            out += ",\"fh\":";
            AppendJsonInt(out, item.FrameHeight());
            out += ",\"frames\":";
            AppendJsonInt(out, item.PatternCount());
            out += ",\"key\":";
            if (item.Transparent) {
                out += '[';
                AppendJsonInt(out, RedOf(item.TransparentColor));
                out += ',';
                AppendJsonInt(out, GreenOf(item.TransparentColor));
                out += ',';
                AppendJsonInt(out, BlueOf(item.TransparentColor));
                out += ']';
            } else {
                out += "null";
            }
            out += ",\"mask\":[";
            std::string row;
            for (int y = 0; y < picture.Height; ++y) {
                row.clear();
                for (int x = 0; x < picture.Width; ++x) {
                    bool clear = item.Transparent && picture.At(x, y) == item.TransparentColor;
                    row += clear ? '.' : '#';
                }
                if (y)
                    out += ',';
                AppendJsonString(out, row);
            }
            out += "]}";
            if (!sink(out))
                return;
        }
    }
}
