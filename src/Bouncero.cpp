// The program's entry: read the command line, find the game's folders, start the game on the
// real platform and run it until Esc.
#include "art/Art.h"
#include "engine/sdl/SdlPlatform.h"
#include "shell/CommandLine.h"
#include "shell/GameFolders.h"
#include "shell/Program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#ifndef BOUNCERO_DATA_FROM_PROGRAM
#define BOUNCERO_DATA_FROM_PROGRAM "../share/bouncero"
#endif

int main(int argc, char** argv) {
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
    try {
        // The window manager scales the icon for title bars and task switchers.
        TArtIcon icon = Art::AppIcon(64);
        std::unique_ptr<TPlatform> platform = CreateSdlPlatform(
            {line.FullScreen, line.Scale, std::move(icon.Picture), std::move(icon.Alpha)});
        const TGameFolders folders =
            FindGameFolders(platform->ExecutablePath(), BOUNCERO_DATA_FROM_PROGRAM,
                            std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (folders.Installed && folders.PlayerDir.empty()) {
            std::fputs("bouncero: no folder for your settings: set HOME or XDG_DATA_HOME\n",
                       stderr);
            return 1;
        }
        // Without a player's folder the game still plays from the shipped files; a write then
        // fails in the game with its own error text.
        const std::string problem = PreparePlayerFolder(folders);
        if (!problem.empty())
            std::fprintf(stderr, "bouncero: %s\n", problem.c_str());
        UseGameFolders(platform->Files(), folders);
        TProgram program(*platform);
        program.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bouncero: %s\n", e.what());
        return 1;
    }
    return 0;
}
