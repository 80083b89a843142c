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

// A recording being shown: the program on the playback platform, the player's side of it, and
// how far the recording's commands have brought the game.
class TPlayback {
public:
    TPlayback(TPlaybackPlatform& platform, const std::string& scratch)
        : FPlatform(platform), FScratch(scratch), FOutcomes(ShowScratchFiles(platform, scratch)),
          FTaken(platform.FFiles, FOutcomes), FProgram(platform), FViewer(FProgram, platform) {
        // The recording drives the dialog: it stays open over the game while its commands come.
        FProgram.App.ModalBlocking = false;
    }

    // What a command leaves the playback to do.
    enum TNext { GoOn, Ended, Refused };
    TNext Run(const TReplayCommand& command);
    // Between two commands: the player's pause held until Space, or Esc. False once the player
    // quits.
    bool WaitForPlayer();
    // The recorded game has ended: its last picture stays until the player's Esc.
    void ShowEnd();

private:
    TPlaybackPlatform& FPlatform;
    const std::string FScratch;
    // The outcomes of its file operations stand in for the game's own, up to the game's end.
    TRecordedOutcomes FOutcomes;
    struct TTaken {
        TTaken(TFileSystem& files, TFileOutcomes& outcomes) : Files(files) {
            Files.Recorded = &outcomes;
        }
        ~TTaken() { Files.Recorded = nullptr; }
        TFileSystem& Files;
    } FTaken;
    TProgram FProgram;
    TViewer FViewer;
    bool FStarted = false;

    // The game's System folder is the scratch folder: the player's own files are never used.
    // Returns the game's folder, as the recorded outcomes name it.
    static std::string ShowScratchFiles(TPlaybackPlatform& platform, const std::string& scratch);
    bool ItemsMatch(const TReplayCommand& command);
    void Key(const TReplayCommand& command);
    void Ticks(const TReplayCommand& command);
    void Focus(const TReplayCommand& command);
    void Dialog(const TReplayCommand& command);
};

std::string TPlayback::ShowScratchFiles(TPlaybackPlatform& platform, const std::string& scratch) {
    const std::string folder = FolderOf(platform.ExecutablePath());
    platform.FFiles.Mounts = {{folder + "System/", {scratch + "System/"}}};
    return folder;
}

bool TPlayback::WaitForPlayer() {
    FViewer.Pump(false);
    while (FViewer.Paused && !FViewer.Quit) {
        FViewer.Show("Playback paused: press Space");
        FViewer.Pump(true);
    }
    if (FViewer.Quit)
        return false;
    FViewer.Show("");
    return true;
}

void TPlayback::ShowEnd() {
    while (!FViewer.Quit) {
        FViewer.Show("End of the recording: press Esc");
        FViewer.Pump(true);
    }
}

bool TPlayback::ItemsMatch(const TReplayCommand& command) {
    if (!FStarted || HexChecksum(ImageItemsChecksum(*FProgram.Game)) == command.Text())
        return true;
    FProgram.App.ShowException("This recording was made with other pictures: it cannot be "
                               "shown here");
    return false;
}

void TPlayback::Key(const TReplayCommand& command) {
    TApplication& app = FProgram.App;
    const bool reaches =
        FStarted && FProgram.Game->DXDraw.CanDraw() && app.Active() && !app.Modal();
    if (!reaches)
        return;
    TEvent event;
    event.Kind = TEvent::KeyDown;
    event.Key = command.Value;
    app.Dispatch(event);
}

void TPlayback::Ticks(const TReplayCommand& command) {
    TGameForm& game = *FProgram.Game;
    TApplication& app = FProgram.App;
    // Each tick presents its frame and waits for the next frame slot: the real pace.
    for (int i = 0; i < command.Count && !FViewer.Quit; ++i) {
        if (FStarted && game.DXDraw.CanDraw() && game.DXTimer.MayTick(app.Active()))
            app.Guard([&] { game.FrameTick(command.Value, true); });
        FViewer.Pump(false);
    }
}

void TPlayback::Focus(const TReplayCommand& command) {
    TEvent event;
    event.Kind = command.Value ? TEvent::FocusGained : TEvent::FocusLost;
    FProgram.App.Dispatch(event);
}

void TPlayback::Dialog(const TReplayCommand& command) {
    if (FProgram.Control->IsOpen())
        ApplyDialogCommand(FProgram.App, *FProgram.Control, command);
}

TPlayback::TNext TPlayback::Run(const TReplayCommand& command) {
    switch (command.Kind) {
    case TReplayCommand::File:
    case TReplayCommand::NoFile:
        PlaceRecordedFile(FScratch, command);
        break;
    case TReplayCommand::Sound:
        FProgram.SoundAtStart = command.Value != 0;
        break;
    case TReplayCommand::Start:
        FProgram.ShowMainWindow();
        FStarted = true;
        break;
    case TReplayCommand::Items:
        return ItemsMatch(command) ? GoOn : Refused;
    case TReplayCommand::Key:
        // The recorded game ends at its Esc; what follows is the playback's own ending.
        if (command.Value == VK::Escape)
            return Ended;
        Key(command);
        break;
    case TReplayCommand::Press:
        FPlatform.States |= command.States;
        break;
    case TReplayCommand::Release:
        FPlatform.States &= ~command.States;
        break;
    case TReplayCommand::Tick:
    case TReplayCommand::Ticks:
        Ticks(command);
        break;
    case TReplayCommand::Active:
        Focus(command);
        break;
    case TReplayCommand::DialogSet:
    case TReplayCommand::DialogOk:
    case TReplayCommand::DialogCancel:
    case TReplayCommand::DialogUp:
    case TReplayCommand::DialogDown:
        Dialog(command);
        break;
    case TReplayCommand::NoRead:
    case TReplayCommand::Writable:
    case TReplayCommand::Unwritable:
    case TReplayCommand::Wrote:
    case TReplayCommand::NoWrite:
        FOutcomes.Add(command);
        break;
    case TReplayCommand::ExeDir:
    case TReplayCommand::Cwd:
    case TReplayCommand::Recording:
        break;
    }
    return GoOn;
}

} // namespace

int PlayRecording(TPlaybackPlatform& platform, const TReplayScript& script,
                  const std::string& scratch) {
    TPlayback playback(platform, scratch);
    for (const TReplayCommand& command : script.Commands) {
        if (!playback.WaitForPlayer())
            return 0;
        const TPlayback::TNext next = playback.Run(command);
        if (next == TPlayback::Refused)
            return 1;
        if (next == TPlayback::Ended)
            break;
    }
    playback.ShowEnd();
    return 0;
}
