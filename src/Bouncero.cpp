// The program's entry: read the command line, find the game's folders, start the game on the
// real platform and run it until Esc.
#include "art/Art.h"
#include "editor/Editor.h"
#include "engine/FileSystem.h"
#include "engine/sdl/SdlPlatform.h"
#include "shell/Choices.h"
#include "shell/CommandLine.h"
#include "shell/GameFolders.h"
#include "shell/Playback.h"
#include "shell/Program.h"
#include "shell/Recorder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <unistd.h>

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

// Plays while writing the recording (and the live dump, when asked) as it goes.
int Record(TPlatform& platform, const TGameFolders& folders, TChoiceKeeper& choices,
           const std::string& path, const std::string& dumpPath) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> script(std::fopen(path.c_str(), "w"),
                                                           &std::fclose);
    if (!script) {
        std::fprintf(stderr, "bouncero: cannot write the recording %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> dump(nullptr, &std::fclose);
    if (!dumpPath.empty()) {
        dump.reset(std::fopen(dumpPath.c_str(), "w"));
        if (!dump) {
            std::fprintf(stderr, "bouncero: cannot write the dump %s: %s\n", dumpPath.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    TRecordingPlatform recording(platform);
    UseGameFolders(recording.Files(), folders);
    TProgram program(recording);
    KeepSound(program, choices);
    TRecorder recorder(program, recording, script.get(), dump.get());
    program.Run();
    return 0;
}

// Reads a recording to show; false, with the reason on standard error, when it is none.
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
    return true;
}

// Shows a recording in a scratch folder of its own, removed afterwards.
int Play(TPlatform& platform, const TGameFolders& folders, const TReplayScript& script) {
    const char* tmp = std::getenv("TMPDIR");
    std::string scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/bouncero-play.XXXXXX";
    if (!::mkdtemp(scratch.data())) {
        std::fprintf(stderr, "bouncero: cannot make a scratch folder: %s\n", std::strerror(errno));
        return 1;
    }
    TPlaybackPlatform playback(platform);
    playback.FFiles.CurrentDirectory = folders.DataDir;
    const int status = PlayRecording(playback, script, scratch + "/");
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit makes a write fail with its error, shown in the game, rather than end
    // the program.
    std::signal(SIGXFSZ, SIG_IGN);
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
    // A recording to show is read first: a bad one is refused before any window opens.
    TReplayScript recording;
    if (!line.PlayBack.empty() && !ReadRecording(line.PlayBack, recording))
        return 1;
    try {
        const TGameFolders folders =
            FindGameFolders(ProgramPath(), BOUNCERO_DATA_FROM_PROGRAM, std::getenv("XDG_DATA_HOME"),
                            std::getenv("HOME"));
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
        const std::string problem = PreparePlayerFolder(folders);
        if (!problem.empty())
            std::fprintf(stderr, "bouncero: %s\n", problem.c_str());
        RemoveLeftovers(folders);
        if (!line.PlayBack.empty())
            return Play(*platform, folders, recording);
        if (!line.Record.empty())
            return Record(*platform, folders, choices, line.Record, line.Dump);
        UseGameFolders(platform->Files(), folders);
        if (line.Edit)
            return RunEditor(*platform, folders, line.EditLevel);
        TProgram program(*platform);
        KeepSound(program, choices);
        program.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bouncero: %s\n", e.what());
        return 1;
    }
    return 0;
}
