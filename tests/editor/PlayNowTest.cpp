// Play it now on the headless platform: the real game plays the editor's map, the player's
// settings as they are, and nothing of the player's is written; the level's end, Esc and a
// closed window each bring the editor back.
#include "editor/PlayNow.h"

#include "engine/headless/HeadlessPlatform.h"
#include "harness/HeadlessGame.h"
#include "shell/GameFolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// The player's hands: keys at chosen moments of the game's clock, and the clock going on
// while the program waits for them.
class TPlayer : public THeadlessPlatform {
public:
    std::multimap<uint64_t, TEvent> Script;
    bool PollEvent(TEvent& event) override {
        if (THeadlessPlatform::PollEvent(event))
            return true;
        if (!Script.empty() && Script.begin()->first <= Now) {
            event = Script.begin()->second;
            Script.erase(Script.begin());
            return true;
        }
        // Nothing now: the next tick's time comes.
        Advance(4);
        return false;
    }
    void At(uint64_t ms, TEvent::TKind kind, int key = 0) {
        TEvent event;
        event.Kind = kind;
        event.Key = key;
        Script.emplace(ms, event);
    }
};

class PlayNowTest : public ::testing::Test {
protected:
    TTempDir Dir;
    TGameFolders Folders;
    TPlayer Player;

    void SetUp() override {
        Folders.ExeDir = Folders.DataDir = BuiltGameDir() + "/";
        Folders.PlayerDir = Dir.Path() + "/player/";
        // Fast balls and a best score of 5: the first serve breaks the block at column 3 of
        // row 6 without steering.
        Dir.Write("player/System/BallSpeed/Speed.txt", "8\r\n12\r\n");
        Dir.Write("player/System/Result/MaxResult.txt", "5\r\n");
        Dir.Write("player/System/Levels/Levels.txt", "1\r\n32\r\n");
        Player.ExePath = Folders.ExeDir + "bouncero";
        UseGameFolders(Player.FileSystem, Folders);
    }
    // Every file of the player's folder with its content.
    std::map<std::string, std::string> PlayerFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(Folders.PlayerDir))
            if (entry.is_regular_file())
                files[entry.path().string()] =
                    Dir.Read(fs::relative(entry.path(), Dir.Path()).string());
        return files;
    }
};

const std::string OneBlock =
    "6\r\n..........\r\n..........\r\n..........\r\n..........\r\n..........\r\n...1......\r\n";

TEST_F(PlayNowTest, TheLastBlockBrokenComesBackWithNothingOfThePlayersWritten) {
    const auto before = PlayerFiles();
    // The start logo goes by itself; the player serves once it has.
    Player.At(4000, TEvent::KeyDown, VK::Space);
    const TPlayOutcome outcome = PlayNow(Player, Folders, 7, OneBlock);
    EXPECT_EQ(outcome.Text, "Played level 7: finished, score 10");
    EXPECT_EQ(outcome.Tone, TTone::Good);
    EXPECT_FALSE(outcome.WindowClosed);
    // The best score of 10 went to the scratch copy only.
    EXPECT_EQ(PlayerFiles(), before);
    EXPECT_FALSE(fs::exists(Folders.PlayerDir + "System/Maps/Level7.txt"));
    EXPECT_TRUE(Player.Boxes.empty()) << Player.Boxes.front();
    EXPECT_TRUE(Player.CursorVisible);
    EXPECT_FALSE(Player.MouseCaptured);
}

// A player who holds the paddle at the left wall and only ever presses Space loses every ship;
// the game-over panel shows a moment, and the editor is back.
TEST_F(PlayNowTest, AGameOverComesBack) {
    Player.HeldKeys.insert(VK::Left);
    for (uint64_t ms = 4000; ms < 300000; ms += 500)
        Player.At(ms, TEvent::KeyDown, VK::Space);
    // Should the game never end, Esc ends the play and the test fails instead of hanging.
    Player.At(300000, TEvent::KeyDown, VK::Escape);
    const TPlayOutcome outcome = PlayNow(Player, Folders, 7, "2\r\n5555555555\r\n5555555555\r\n");
    EXPECT_EQ(outcome.Text, "Played level 7: game over");
    EXPECT_EQ(outcome.Tone, TTone::Warning);
}

TEST_F(PlayNowTest, EscAndAClosedWindowComeBack) {
    Player.At(3000, TEvent::KeyDown, VK::Escape);
    TPlayOutcome outcome = PlayNow(Player, Folders, 7, OneBlock);
    EXPECT_EQ(outcome.Text, "Played level 7: stopped with 1 of 1 blocks left");
    EXPECT_FALSE(outcome.WindowClosed);

    Player.At(Player.Now + 3000, TEvent::Quit);
    outcome = PlayNow(Player, Folders, 7, OneBlock);
    EXPECT_TRUE(outcome.WindowClosed);
    EXPECT_TRUE(Player.Boxes.empty());
}

// A scratch copy that cannot be made or filled comes back as the problem, with nothing left in
// the temporary folder and nothing of the player's changed.
TEST_F(PlayNowTest, AScratchCopyThatCannotBeMadeSaysWhyAndLeavesNothing) {
    using TStep = TFileSystem::TStep;
    const std::string tmp = Dir.Path() + "/tmp";
    fs::create_directories(tmp);
    const char* was = std::getenv("TMPDIR");
    const std::string saved = was ? was : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);
    const struct {
        TStep Step;
        int Code;
        std::string Start, End;
    } cases[] = {
        {TStep::MakeFolder, EACCES, "Cannot make a scratch folder to play in: File access denied",
         ""},
        {TStep::Create, ENOSPC,
         "Cannot write the scratch copy to play in " + tmp + "/bouncero-try.", "/: Disk full"},
    };
    const auto before = PlayerFiles();
    for (const auto& c : cases) {
        Player.FileSystem.Failures = {{c.Step, c.Code}};
        const TPlayOutcome outcome = PlayNow(Player, Folders, 7, OneBlock);
        EXPECT_EQ(outcome.Text.substr(0, c.Start.size()), c.Start);
        EXPECT_EQ(outcome.Text.substr(outcome.Text.size() - c.End.size()), c.End);
        EXPECT_EQ(outcome.Tone, TTone::Error);
        EXPECT_TRUE(fs::is_empty(tmp)) << outcome.Text;
        EXPECT_EQ(PlayerFiles(), before);
    }
    if (was)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

} // namespace
