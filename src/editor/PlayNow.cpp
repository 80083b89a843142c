// Play it now.
#include "editor/PlayNow.h"

#include "engine/Convert.h"
#include "engine/Errors.h"
#include "harness/LevelProof.h"
#include "shell/ForwardingPlatform.h"
#include "shell/GameFolders.h"
#include "shell/Program.h"

#include <deque>
#include <optional>

namespace {

// Milliseconds the game-over panel stays before the editor comes back.
constexpr uint64_t GameOverShownMs = 2500;

// The editor's window and devices for a game of its own: the window is open already, there is
// no splash, the files are the scratch copy, and keys can be put in front of the player's.
class TPlayPlatform : public TForwardingPlatform {
public:
    TPlayPlatform(TPlatform& inner, const TGameFolders& folders, const std::string& scratch)
        : TForwardingPlatform(inner) {
        FFiles.CurrentDirectory = folders.DataDir;
        FFiles.Mounts = {{folders.ExeDir + "System/", {scratch + "System/"}}};
    }
    void OpenWindow(const std::string&, int, int) override {}
    void CloseWindow() override {}
    void ShowSplash(const TPicture&, int, int) override {}
    void HideSplash() override {}
    TFileSystem& Files() override { return FFiles; }
    bool PollEvent(TEvent& event) override {
        if (!Keys.empty()) {
            event = TEvent{};
            event.Kind = TEvent::KeyDown;
            event.Key = Keys.front();
            Keys.pop_front();
            return true;
        }
        return Noted(Inner.PollEvent(event), event);
    }
    bool WaitEvent(TEvent& event, int timeoutMs) override {
        if (!Keys.empty())
            return PollEvent(event);
        return Noted(Inner.WaitEvent(event, timeoutMs), event);
    }

    std::deque<int> Keys; // key-downs to deliver before the player's own
    bool WindowClosed = false;

private:
    TFileSystem FFiles;
    bool Noted(bool got, const TEvent& event) {
        if (got && event.Kind == TEvent::Quit)
            WindowClosed = true;
        return got;
    }
};

// Ends the game at the level's end or some time after a game over, and takes the Spaces that
// bring a game from its start logo to a ball ready to serve.
class TPlayWatch : public TGameObserver {
public:
    TPlayWatch(TProgram& program, TPlayPlatform& platform, int level)
        : FProgram(program), FPlatform(platform), FLevel(level) {}
    bool Finished = false, GameOver = false;

    void TickRan(int) override {
        TGameForm& game = *FProgram.Game;
        // Finished: the map was laid out, and the game has gone on to the copy after it.
        FLaidOut |= game.Level == FLevel && game.BlockCount > 0;
        if (FLaidOut && game.Level != FLevel) {
            Finished = true;
            FProgram.App.Terminate();
            return;
        }
        if (game.Playing && !FReady) {
            // The logo has gone: the Space that follows it out, so the player's next serves.
            FReady = true;
            FPlatform.Keys.push_back(VK::Space);
        }
        if (game.GameOverShown && !GameOver) {
            GameOver = true;
            FOverAt = FPlatform.Milliseconds();
        }
        if (GameOver && FPlatform.Milliseconds() - FOverAt >= GameOverShownMs)
            FProgram.App.Terminate();
    }

private:
    TProgram& FProgram;
    TPlayPlatform& FPlatform;
    int FLevel;
    bool FReady = false, FLaidOut = false;
    uint64_t FOverAt = 0;
};

// The player's file as the game reads it, or fallback when there is none to read.
std::string ReadOr(TFileSystem& files, const std::string& path, const std::string& fallback) {
    try {
        const std::vector<uint8_t> bytes = files.ReadFile(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const ERuntimeError&) {
        return fallback;
    }
}

// The text written to a file of the scratch copy, its folder made first.
void WriteText(TFileSystem& files, const std::string& path, const std::string& text) {
    files.MakeFolders(FolderOf(path));
    files.WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Fills the scratch folder with the game's System files: the player's settings and best score
// as they are, a level range of just this level and a copy after it, and the map twice.
// Returns "" or the problem.
std::string FillScratch(TFileSystem& files, const TGameFolders& folders, int level,
                        const std::string& mapText, const std::string& scratch) {
    const std::string system = folders.ExeDir + "System/";
    const std::string to = scratch + "System/";
    try {
        WriteText(files, to + "BallSpeed/Speed.txt",
                  ReadOr(files, system + "BallSpeed/Speed.txt", "3\r\n5\r\n"));
        WriteText(files, to + "Result/MaxResult.txt",
                  ReadOr(files, system + "Result/MaxResult.txt", "0\r\n"));
        WriteText(files, to + "Levels/Levels.txt",
                  IntToStr(level) + "\r\n" + IntToStr(level + 1) + "\r\n");
        WriteText(files, to + "Maps/" + LevelFileName(level), mapText);
        WriteText(files, to + "Maps/" + LevelFileName(level + 1), mapText);
    } catch (const EInOutError& e) {
        return "Cannot write the scratch copy to play in " + scratch + ": " + e.what();
    }
    return std::string();
}

} // namespace

TPlayOutcome PlayNow(TPlatform& platform, const TGameFolders& folders, int level,
                     const std::string& mapText) {
    TPlayOutcome outcome;
    TFileSystem& files = platform.Files();
    std::optional<TScratchFolder> scratch;
    std::string problem;
    try {
        scratch.emplace(files, "bouncero-try");
    } catch (const EInOutError& e) {
        problem = std::string("Cannot make a scratch folder to play in: ") + e.what();
    }
    if (scratch)
        problem = FillScratch(files, folders, level, mapText, scratch->Path() + "/");
    if (problem.empty()) {
        TPlayPlatform playing(platform, folders, scratch->Path() + "/");
        TProgram program(playing);
        TPlayWatch watch(program, playing, level);
        program.Observe(watch);
        // The first Space sends the start logo away: the level comes at once.
        playing.Keys.push_back(VK::Space);
        program.Run();
        TGameForm& game = *program.Game;
        const int32_t left = game.BlockCount - game.BrokenCount;
        const std::string played = "Played level " + IntToStr(level) + ": ";
        if (watch.Finished)
            outcome = {played + "finished, score " + WithThousands(game.Score), TTone::Good};
        else if (watch.GameOver)
            outcome = {played + "game over", TTone::Warning};
        else
            outcome = {played + "stopped with " + WithThousands(left) + " of " +
                           WithThousands(game.BlockCount) + " blocks left",
                       TTone::Info};
        outcome.WindowClosed = playing.WindowClosed;
        program.StopObserving();
    } else {
        outcome = {problem, TTone::Error};
    }
    scratch.reset();
    // The pointer is the editor's again.
    platform.SetMouseCaptured(false);
    platform.SetCursorVisible(true);
    return outcome;
}
