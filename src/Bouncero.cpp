// The program's entry: read the command line, find the game's folders, start the game on the
// real platform and run it until Esc.
#include "art/Art.h"
#include "editor/Editor.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "engine/StopSignals.h"
#include "engine/sdl/SdlPlatform.h"
#include "shell/Choices.h"
#include "shell/CommandLine.h"
#include "shell/GameFolders.h"
#include "shell/Playback.h"
#include "shell/Program.h"
#include "shell/RecordFile.h"
#include "shell/Recorder.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#ifndef BOUNCERO_DATA_FROM_PROGRAM
#define BOUNCERO_DATA_FROM_PROGRAM "../share/bouncero"
#endif

namespace {

// The sound the player chose last time is the game's at its start, and F3 is kept.
void KeepSound(TProgram& program, TChoiceKeeper& choices) {
    program.SoundAtStart = choices.Kept().SoundOn;
    program.OnSoundSwitched = [&choices](bool soundOn) { choices.SoundSwitched(soundOn); };
}

// The game window, full screen or not, of the size given (else as the player left it); F11 and
// the player's resizes are kept.
TSdlWindowOptions WindowOptions(bool fullScreen, int scale, TChoiceKeeper& choices) {
    TSdlWindowOptions options;
    options.FullScreen = fullScreen;
    options.Scale = scale;
    options.WindowWidth = choices.Kept().WindowWidth;
    options.WindowHeight = choices.Kept().WindowHeight;
    options.OnWindowChanged = [&choices](bool full, int width, int height) {
        choices.WindowChanged(full, width, height);
    };
    // The window manager scales the icon for title bars and task switchers.
    TArtIcon icon = Art::AppIcon(64);
    options.Icon = std::move(icon.Picture);
    options.IconAlpha = std::move(icon.Alpha);
    options.Title = ProgramTitle;
    options.AppId = BOUNCERO_APP_ID;
    return options;
}

// The files --record and --dump write, opened before anything else runs.
struct TRecordFiles {
    std::unique_ptr<TRecordFile> Script, Dump;
};

// Opens and empties both files, and writes the recording's first lines.
bool OpenBothRecordFiles(TFileSystem& programFiles, const TCommandLine& line, TRecordFiles& files) {
    const struct {
        const std::string& Path;
        std::unique_ptr<TRecordFile>& File;
        const char* What;
    } wanted[] = {{line.Record, files.Script, "recording"}, {line.Dump, files.Dump, "dump"}};
    for (const auto& w : wanted) {
        if (w.Path.empty())
            continue;
        try {
            w.File = TRecordFile::Open(programFiles, w.Path);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bouncero: cannot write the %s %s: %s\n", w.What, w.Path.c_str(),
                         e.what());
            return false;
        }
    }
    // Only once both are open is anything that was in them replaced.
    for (const auto& w : wanted) {
        if (!w.File)
            continue;
        const bool written =
            w.File->Empty() && (w.File != files.Script || WriteRecordingHeader(*files.Script));
        if (!written) {
            std::fprintf(stderr, "bouncero: cannot write the %s %s: %s\n", w.What, w.Path.c_str(),
                         w.File->Error().c_str());
            return false;
        }
    }
    return true;
}

// Opens what the command line names; false, with the reason on standard error, when a file
// cannot be opened at once or written (the recording's first lines are written here). A file
// made for it is then taken away again.
bool OpenRecordFiles(TFileSystem& programFiles, const TCommandLine& line, TRecordFiles& files) {
    if (OpenBothRecordFiles(programFiles, line, files))
        return true;
    for (std::unique_ptr<TRecordFile>* file : {&files.Script, &files.Dump})
        if (*file)
            (*file)->Abandon();
    return false;
}

// Plays while writing the recording (and the live dump, when asked) as it goes. A file that
// stopped being writable is reported again at the end, and the status is then 1.
int Record(TPlatform& platform, const TGameFolders& folders, TChoiceKeeper& choices,
           TRecordFiles& files) {
    TRecordingPlatform recording(platform);
    UseGameFolders(recording.Files(), folders);
    TProgram program(recording);
    KeepSound(program, choices);
    TRecorder recorder(program, recording, *files.Script, files.Dump.get());
    program.Run();
    const std::string failure = recorder.Failure();
    if (failure.empty())
        return 0;
    std::fprintf(stderr, "bouncero: %s\n", failure.c_str());
    return 1;
}

// Reads a recording to show; false, with the reason on standard error, when it is none or
// shows nothing.
bool ReadRecording(const std::string& path, TReplayScript& script) {
    try {
        script = LoadReplayScript(path);
    } catch (const EReplayError& e) {
        std::fprintf(stderr, "bouncero: %s: %s\n", path.c_str(), e.what());
        return false;
    }
    if (!script.Recorded) {
        std::fprintf(stderr, "bouncero: %s is a replay script, not a recorded game\n",
                     path.c_str());
        return false;
    }
    if (!script.Starts()) {
        std::fprintf(stderr, "bouncero: %s: the recording never starts the game (no 'start')\n",
                     path.c_str());
        return false;
    }
    return true;
}

// Shows a recording in a scratch folder of its own.
int Play(TPlatform& platform, TFileSystem& files, const TGameFolders& folders,
         const TReplayScript& script) {
    std::optional<TScratchFolder> scratch;
    try {
        scratch.emplace(files, "bouncero-play");
    } catch (const EInOutError& e) {
        throw std::runtime_error(std::string("cannot make a scratch folder: ") + e.what());
    }
    TPlaybackPlatform playback(platform);
    playback.FFiles.CurrentDirectory = folders.DataDir;
    return PlayRecording(playback, script, scratch->Path() + "/");
}

// Everything after the command line: the files it names, the platform, the game.
int Run(const TCommandLine& line) {
    // A recording to show is read first, and the files to record to are opened: anything
    // wrong with them is refused before any window opens.
    TReplayScript recording;
    if (!line.PlayBack.empty() && !ReadRecording(line.PlayBack, recording))
        return 1;
    // The program's own files: the recording's, the player's folder, the scratch folder.
    TFileSystem programFiles;
    TRecordFiles files;
    if (!OpenRecordFiles(programFiles, line, files))
        return 2;
    try {
        const TGameFolders folders =
            FindGameFolders(programFiles, ProgramPath(programFiles), BOUNCERO_DATA_FROM_PROGRAM,
                            std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (folders.Installed && folders.PlayerDir.empty()) {
            std::fputs("bouncero: no folder for your settings: set HOME or XDG_DATA_HOME\n",
                       stderr);
            return 1;
        }
        // The choices are a small text file, read and written whole.
        TFileSystem choiceFiles;
        choiceFiles.FileLimit = MaxTextFileBytes;
        const std::string choicesPath =
            ChoicesPath(folders, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        const TChoicesRead read = ReadChoices(choiceFiles, choicesPath);
        if (!read.Problem.empty())
            std::fprintf(stderr, "bouncero: %s\n", read.Problem.c_str());
        // The command line holds over the choices kept.
        const bool fullScreen = line.ScreenAsked ? line.FullScreen : read.Choices.FullScreen;
        TChoiceKeeper choices(choiceFiles, choicesPath, read, fullScreen);
        std::unique_ptr<TPlatform> platform =
            CreateSdlPlatform(WindowOptions(fullScreen, line.Scale, choices));
        // Without a player's folder the game still plays from the shipped files; a write then
        // fails in the game with its own error text.
        const std::string problem = PreparePlayerFolder(programFiles, folders);
        if (!problem.empty())
            std::fprintf(stderr, "bouncero: %s\n", problem.c_str());
        RemoveLeftovers(folders);
        if (!line.PlayBack.empty())
            return Play(*platform, programFiles, folders, recording);
        if (files.Script)
            return Record(*platform, folders, choices, files);
        UseGameFolders(platform->Files(), folders);
        if (line.Edit)
            return RunEditor(*platform, folders, line.EditLevel);
        TProgram program(*platform);
        KeepSound(program, choices);
        program.Run();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bouncero: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // First: SDL then leaves these signals to the game.
    InstallStopSignals();
    const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.Action) {
    case TCommandLine::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case TCommandLine::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case TCommandLine::Error:
        std::fputs(CommandLineErrorText(line).c_str(), stderr);
        return 2;
    case TCommandLine::Play:
        break;
    }
    int status = 1;
    try {
        status = Run(line);
    } catch (const std::bad_alloc&) {
        std::fputs("bouncero: out of memory\n", stderr);
        status = 1;
    }
    // Ended by a signal: the game has shut down as after Esc, and says how it ended.
    if (const int signal = StopSignal())
        return 128 + signal;
    return status;
}
