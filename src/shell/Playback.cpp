// Watching a recorded game.
#include "shell/Playback.h"

#include "shell/GameFolders.h"

#include "engine/Errors.h"
#include "engine/StopSignals.h"
#include "options/Options.h"
#include "shell/Program.h"

#include <filesystem>
#include <fstream>

namespace {

// The player's side of a playback: Esc quits, Space pauses and resumes; nothing else of the
// player's reaches the game (F11 is the window's own).
class TViewer {
public:
    TViewer(TProgram& program, TPlatform& platform) : FProgram(program), FPlatform(platform) {}
    bool Quit = false;
    bool Paused = false;

    // Takes the player's pending events; with wait, sleeps for the next one first. A stop
    // signal quits as Esc does.
    void Pump(bool wait) {
        if (StopSignal() != 0)
            Quit = true;
        TEvent event;
        bool got = wait ? FPlatform.WaitEvent(event, 250) : FPlatform.PollEvent(event);
        while (got) {
            if (event.Kind == TEvent::Quit ||
                (event.Kind == TEvent::KeyDown && event.Key == VK::Escape))
                Quit = true;
            else if (event.Kind == TEvent::KeyDown && event.Key == VK::Space && !event.Repeat)
                Paused = !Paused;
            got = FPlatform.PollEvent(event);
        }
        if (StopSignal() != 0)
            Quit = true;
    }
    // Says on the screen what the playback is doing, and shows it while no tick does.
    void Show(const std::string& note) {
        FProgram.Banners->Note = note;
        FProgram.Game->DXDraw.RefreshOverlays();
    }

private:
    TProgram& FProgram;
    TPlatform& FPlatform;
};

bool KeyReachesGame(TProgram& program, bool started) {
    return started && program.Game->DXDraw.CanDraw() && program.App.Active() &&
           !program.App.Modal();
}

} // namespace

int PlayRecording(TPlaybackPlatform& platform, const TReplayScript& script,
                  const std::string& scratch) {
    // The game's System folder is the scratch folder: the player's own files are never used.
    platform.FFiles.Mounts = {
        {FolderOf(platform.ExecutablePath()) + "System/", {scratch + "System/"}}};
    // The outcomes of its file operations stand in for the game's own, up to the game's end.
    TRecordedOutcomes outcomes(FolderOf(platform.ExecutablePath()));
    struct TTaken {
        TFileSystem& Files;
        ~TTaken() { Files.Recorded = nullptr; }
    } taken{platform.FFiles};
    platform.FFiles.Recorded = &outcomes;
    TProgram program(platform);
    // The recording drives the dialog: it stays open over the game while its commands come.
    program.App.ModalBlocking = false;
    TViewer viewer(program, platform);
    TGameForm& game = *program.Game;
    TApplication& app = program.App;
    bool started = false;

    for (const TReplayCommand& command : script.Commands) {
        viewer.Pump(false);
        while (viewer.Paused && !viewer.Quit) {
            viewer.Show("Playback paused: press Space");
            viewer.Pump(true);
        }
        if (viewer.Quit)
            return 0;
        viewer.Show("");
        switch (command.Kind) {
        case TReplayCommand::File:
        case TReplayCommand::NoFile:
            PlaceRecordedFile(scratch, command);
            break;
        case TReplayCommand::Sound:
            program.SoundAtStart = command.Value != 0;
            break;
        case TReplayCommand::Start:
            program.ShowMainWindow();
            started = true;
            break;
        case TReplayCommand::Items:
            if (started && HexChecksum(ImageItemsChecksum(game)) != command.Text()) {
                app.ShowException("This recording was made with other pictures: it cannot be "
                                  "shown here");
                return 1;
            }
            break;
        case TReplayCommand::Key: {
            // The recorded game ends at its Esc; what follows is the playback's own ending.
            if (command.Value == VK::Escape)
                goto ended;
            if (!KeyReachesGame(program, started))
                break;
            TEvent event;
            event.Kind = TEvent::KeyDown;
            event.Key = command.Value;
            app.Dispatch(event);
            break;
        }
        case TReplayCommand::Press:
            platform.States |= command.States;
            break;
        case TReplayCommand::Release:
            platform.States &= ~command.States;
            break;
        case TReplayCommand::Tick:
        case TReplayCommand::Ticks:
            // Each tick presents its frame and waits for the next frame slot: the real pace.
            for (int i = 0; i < command.Count && !viewer.Quit; ++i) {
                if (started && game.DXDraw.CanDraw() && game.DXTimer.MayTick(app.Active()))
                    app.Guard([&] { game.FrameTick(command.Value, true); });
                viewer.Pump(false);
            }
            break;
        case TReplayCommand::Active: {
            TEvent event;
            event.Kind = command.Value ? TEvent::FocusGained : TEvent::FocusLost;
            app.Dispatch(event);
            break;
        }
        case TReplayCommand::DialogSet:
        case TReplayCommand::DialogOk:
        case TReplayCommand::DialogCancel:
        case TReplayCommand::DialogUp:
        case TReplayCommand::DialogDown:
            if (program.Control->IsOpen())
                ApplyDialogCommand(app, *program.Control, command);
            break;
        case TReplayCommand::NoRead:
        case TReplayCommand::Writable:
        case TReplayCommand::Unwritable:
        case TReplayCommand::Wrote:
        case TReplayCommand::NoWrite:
            outcomes.Add(command);
            break;
        case TReplayCommand::ExeDir:
        case TReplayCommand::Cwd:
        case TReplayCommand::Recording:
            break;
        }
    }
ended:
    while (!viewer.Quit) {
        viewer.Show("End of the recording: press Esc");
        viewer.Pump(true);
    }
    return 0;
}
