// A real game on the headless platform, driven step by step: for tests, the replay program
// and tools. Keys, input states and ticks with chosen lag counts go in; fields, sprites, frames,
// sounds and error boxes can be read.
#pragma once

#include "engine/headless/HeadlessPlatform.h"
#include "shell/Program.h"

#include <memory>
#include <string>
#include <vector>

class THeadlessGame {
public:
    // exeDir stands in for the executable's folder (settings and maps), cwd for the current
    // directory (picture files). Runs the start-up up to the message loop.
    THeadlessGame(const std::string& exeDir, const std::string& cwd);
    ~THeadlessGame();

    THeadlessPlatform Platform;
    std::unique_ptr<TProgram> Program;
    TGameForm& Game() { return *Program->Game; }

    // The display's initialisation: game data, start logo, first paddle.
    void Start();
    // One key-down, as the message loop delivers it (only after Start, before the shut-down,
    // while active). Esc runs the shut-down.
    void Key(int vk);
    // One frame tick with this lag count, when one may run now; returns whether it ran.
    bool Tick(int lag = 16);
    // The same tick without drawing or presenting its picture (for tools that only play).
    bool TickUndrawn(int lag = 16);
    void Ticks(int n, int lag = 16);
    // Input states held from now on (TInputState numbers), or no longer held.
    void Press(int state);
    void Release(int state);
    // The program loses or regains the foreground.
    void SetActive(bool active);

    bool Started() const { return FStarted; }
    bool ShutDown() const { return FShutDown; }
    // The error boxes and sounds since the last call.
    std::vector<std::string> TakeBoxes();
    std::vector<std::string> TakeSounds();

private:
    bool FStarted = false;
    bool FShutDown = false;
    size_t FBoxesRead = 0;
    uint64_t FSoundsRead = 0; // sounds of the run taken so far
    void AfterEvent();
    bool RunTick(int lag, bool draw);
};

// The folder of the built game (its Pictures and shipped System), from the environment
// variable BOUNCERO_GAME_DIR, else the game folder beside the running program, else the data
// folder of an installed program, else the program's own folder.
std::string BuiltGameDir();

// A temporary folder, removed with everything in it when the object goes. Throws
// std::runtime_error when it cannot be made.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::string& Path() const { return FPath; }
    // Writes a file (folders made as needed) under the folder; content as given.
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    // A game folder: settings (slow, fast; start, end; best) and maps given as texts.
    void WriteSettings(const std::string& speed, const std::string& levels,
                       const std::string& record) const;
    void WriteMap(int level, const std::string& content) const;

private:
    std::string FPath;
};
