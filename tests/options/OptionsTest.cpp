// The options dialog's OK and Cancel on a real game: conversion first, then the layout and the
// paddle go, the two settings files are written as typed, the values are applied and the game
// ends; failures change nothing or stop where they happen.
#include "OptionsFixture.h"

#include "sprites/Boss.h"
#include "sprites/StartLogo.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

namespace {

class OptionsTest : public OptionsFixture {
protected:
    void KillBoss() {
        for (TBoss* boss : Alive<TBoss>())
            boss->X = 5000;
    }
    // Presses Space until the game-over panel is told to leave (the first Space after the
    // start logo has gone only sets LogoLeaving again).
    void DismissPanel() {
        for (int i = 0; i < 2 && G().GameOverShown; ++i)
            Key(VK::Space);
        ASSERT_FALSE(G().GameOverShown);
    }
    void SetTexts(const std::map<std::string, std::string>& texts) {
        for (const auto& [edit, text] : texts)
            ASSERT_TRUE(Dialog().SetEditText(edit, text)) << edit;
    }
    bool AllBlocksGone() {
        for (TBlock* block : All<TBlock>())
            if (!block->Dead() || block->Collidable)
                return false;
        return true;
    }
};

TEST_F(OptionsTest, OkUnchangedRewritesBothFilesAndRestartsAtTheStartLevel) {
    Dir.WriteSettings("3\n5\nextra line\n", "1\n2\n", "0\r\n");
    Make();
    ToReadyToServe();
    KillBoss();
    // Into level 2, with a score that must survive.
    G().RemoveBlocks();
    G().NextLevel();
    Tick();
    ASSERT_EQ(G().Level, 2);
    ASSERT_EQ(AliveBlocks(), 1);
    G().Score = 1234;

    Open();
    Dialog().OKButtonClick();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().ModalResult, TControlForm::mrOk);
    EXPECT_EQ(App().Modal(), nullptr);
    EXPECT_EQ(SpeedFile(), "3\r\n5\r\n");
    EXPECT_EQ(LevelsFile(), "1\r\n2\r\n");
    EXPECT_EQ(G().Level, 1);
    EXPECT_EQ(G().StartLevel, 1);
    EXPECT_EQ(G().EndLevel, 2);
    EXPECT_EQ(G().BlockCount, 0);
    EXPECT_EQ(G().BrokenCount, 0);
    EXPECT_TRUE(G().GameOverShown);
    EXPECT_EQ(G().Lives, 5);
    EXPECT_FALSE(G().Player);
    EXPECT_TRUE(AllBlocksGone());
    EXPECT_TRUE(Alive<TPlayer>().empty());
    EXPECT_EQ(AlivePanels(), 1);
    // Nothing else is reset.
    EXPECT_EQ(G().Score, 1234);
    EXPECT_TRUE(G().PlayerReady);
    EXPECT_TRUE(G().Playing);

    // The panel comes down and rests; Space sends it away and the start level is laid out.
    Tick(100);
    ASSERT_EQ(AlivePanels(), 1);
    EXPECT_EQ(Alive<TGameOver>()[0]->Y, 0);
    DismissPanel();
    TickUntilNoPanel();
    EXPECT_EQ(G().Level, 1);
    EXPECT_EQ(G().BlockCount, 10);
    EXPECT_EQ(AliveBlocks(), 10);
    EXPECT_EQ(Alive<TPlayer>().size(), 1u);
}

TEST_F(OptionsTest, BadTextIsReportedForTheFirstBadEditInConversionOrderAndChangesNothing) {
    Make();
    ToReadyToServe();
    KillBoss();
    const std::string speed = SpeedFile(), levels = LevelsFile();
    TPlayer* paddle = G().Player.Get();
    ASSERT_NE(paddle, nullptr);
    Open();
    struct TCase {
        std::map<std::string, std::string> Texts;
        std::string Box;
    };
    const TCase cases[] = {
        {{{"SlowSpeed", ""}}, "'' is not a valid integer value."},
        {{{"FastSpeed", "abc"}}, "'abc' is not a valid integer value."},
        {{{"GameSpeed", "2.5"}}, "'2.5' is not a valid integer value."},
        {{{"StartLevel", "3 "}}, "'3 ' is not a valid integer value."},
        {{{"EndLevel", "1e3"}}, "'1e3' is not a valid integer value."},
        {{{"FastSpeed", "99999999999"}}, "'99999999999' is not a valid integer value."},
        // The conversion order decides, not the order the texts were set in (EndLevel first).
        {{{"EndLevel", "x"}, {"SlowSpeed", "y"}}, "'y' is not a valid integer value."},
        {{{"StartLevel", "?"}, {"GameSpeed", "-"}}, "'-' is not a valid integer value."},
        // A bad speed is found even when the level texts before it in the file are fine.
        {{{"StartLevel", "2"}, {"EndLevel", "2"}, {"FastSpeed", ""}},
         "'' is not a valid integer value."},
    };
    for (const TCase& c : cases) {
        SetTexts({{"SlowSpeed", "4"},
                  {"FastSpeed", "6"},
                  {"GameSpeed", "9"},
                  {"StartLevel", "2"},
                  {"EndLevel", "2"}});
        SetTexts(c.Texts);
        Dialog().OKButtonClick();
        const std::string where = c.Box;
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.Box}) << where;
        EXPECT_TRUE(Dialog().IsOpen()) << where;
        EXPECT_EQ(App().Modal(), &Dialog()) << where;
        for (const auto& [edit, text] : c.Texts)
            EXPECT_EQ(Dialog().EditText(edit), text) << where;
        EXPECT_EQ(SpeedFile(), speed) << where;
        EXPECT_EQ(LevelsFile(), levels) << where;
        EXPECT_EQ(G().SlowSpeed, 3) << where;
        EXPECT_EQ(G().FastSpeed, 5) << where;
        EXPECT_EQ(G().GameSpeed, 15) << where;
        EXPECT_EQ(G().StartLevel, 1) << where;
        EXPECT_EQ(G().Level, 1) << where;
        EXPECT_EQ(G().BlockCount, 10) << where;
        EXPECT_EQ(G().Player.Get(), paddle) << where;
        EXPECT_FALSE(paddle->Dead()) << where;
        EXPECT_FALSE(G().GameOverShown) << where;
        EXPECT_EQ(AlivePanels(), 0) << where;
        for (TBlock* block : All<TBlock>())
            EXPECT_TRUE(!block->Dead() && block->Collidable) << where;
    }
    // The name is never converted: any text there lets OK through.
    SetTexts({{"SlowSpeed", "4"},
              {"FastSpeed", "6"},
              {"GameSpeed", "9"},
              {"StartLevel", "2"},
              {"EndLevel", "2"},
              {"NameEdit", "not a number"}});
    Dialog().OKButtonClick();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Dialog().IsOpen());
}

TEST_F(OptionsTest, UnusualNumbersAreSavedAsTypedAndApplied) {
    Make();
    ToReadyToServe();
    struct TCase {
        std::map<std::string, std::string> Texts;
        std::string Levels, Speed;
        int32_t Slow, Fast, Game, Start, End;
    };
    const TCase cases[] = {
        // No range test: zero and negative speeds, the start above the end.
        {{{"SlowSpeed", "0"},
          {"FastSpeed", "-3"},
          {"GameSpeed", "-7"},
          {"StartLevel", "3"},
          {"EndLevel", "2"}},
         "3\r\n2\r\n",
         "0\r\n-3\r\n",
         0,
         -3,
         -7,
         3,
         2},
        // The files keep the texts exactly as typed: blanks, signs and hexadecimal.
        {{{"SlowSpeed", " 12"},
          {"FastSpeed", "+4"},
          {"GameSpeed", "$1F"},
          {"StartLevel", "0x2"},
          {"EndLevel", "  2"}},
         "0x2\r\n  2\r\n",
         " 12\r\n+4\r\n",
         12,
         4,
         31,
         2,
         2},
    };
    for (const TCase& c : cases) {
        Open();
        SetTexts(c.Texts);
        Dialog().OKButtonClick();
        const std::string where = c.Levels;
        EXPECT_TRUE(Boxes().empty()) << where;
        EXPECT_FALSE(Dialog().IsOpen()) << where;
        EXPECT_EQ(LevelsFile(), c.Levels) << where;
        EXPECT_EQ(SpeedFile(), c.Speed) << where;
        EXPECT_EQ(G().SlowSpeed, c.Slow) << where;
        EXPECT_EQ(G().FastSpeed, c.Fast) << where;
        EXPECT_EQ(G().GameSpeed, c.Game) << where;
        EXPECT_EQ(G().StartLevel, c.Start) << where;
        EXPECT_EQ(G().EndLevel, c.End) << where;
        EXPECT_EQ(G().Level, c.Start) << where;
        EXPECT_TRUE(G().GameOverShown) << where;
        // The next opening shows the applied values as plain decimal text.
        Open();
        EXPECT_EQ(Dialog().EditText("GameSpeed"), std::to_string(c.Game)) << where;
        EXPECT_EQ(Dialog().EditText("StartLevel"), std::to_string(c.Start)) << where;
        Dialog().CancelButtonClick();
    }
}

TEST_F(OptionsTest, SpinnerSteppedTo1000IsAcceptedByOk) {
    Make();
    Open();
    ASSERT_TRUE(Dialog().SetEditText("StartLevel", "997"));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Dialog().SpinUp("StartLevel"));
    EXPECT_EQ(Dialog().EditText("StartLevel"), "1000");
    ASSERT_TRUE(Dialog().SetEditText("EndLevel", "999"));
    ASSERT_TRUE(Dialog().SpinUp("EndLevel"));
    EXPECT_EQ(Dialog().EditText("EndLevel"), "1000");
    Dialog().OKButtonClick();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(LevelsFile(), "1000\r\n1000\r\n");
    EXPECT_EQ(G().StartLevel, 1000);
    EXPECT_EQ(G().EndLevel, 1000);
    EXPECT_EQ(G().Level, 1000);
}

TEST_F(OptionsTest, UnwritableSettingsFileIsReportedBeforeAnythingChanges) {
    for (const char* readOnly : {"System/Levels/Levels.txt", "System/BallSpeed/Speed.txt"}) {
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n");
        Make();
        ToReadyToServe();
        KillBoss();
        const int blocks = G().BlockCount;
        TPlayer* paddle = G().Player.Get();
        Run->Platform.FileSystem.ReadOnly.insert(Dir.Path() + "/" + readOnly);
        Open();
        SetTexts({{"SlowSpeed", "4"},
                  {"FastSpeed", "6"},
                  {"GameSpeed", "9"},
                  {"StartLevel", "2"},
                  {"EndLevel", "2"}});
        Dialog().OKButtonClick();
        const std::string where = readOnly;
        EXPECT_EQ(Boxes(), std::vector<std::string>{"File access denied."}) << where;
        EXPECT_TRUE(Dialog().IsOpen()) << where;
        // Nothing changed: the layout, the paddle, both files and the fields are as they were.
        EXPECT_FALSE(AllBlocksGone()) << where;
        EXPECT_EQ(G().BlockCount, blocks) << where;
        EXPECT_EQ(G().Player.Get(), paddle) << where;
        EXPECT_EQ(LevelsFile(), "1\r\n2\r\n") << where;
        EXPECT_EQ(SpeedFile(), "3\r\n5\r\n") << where;
        EXPECT_EQ(G().SlowSpeed, 3) << where;
        EXPECT_EQ(G().GameSpeed, 15) << where;
        EXPECT_EQ(G().StartLevel, 1) << where;
        EXPECT_FALSE(G().GameOverShown) << where;
        EXPECT_EQ(AlivePanels(), 0) << where;

        // Cancel: the game goes on where it was, and Space serves.
        Dialog().CancelButtonClick();
        EXPECT_FALSE(Dialog().IsOpen()) << where;
        Key(VK::Space);
        EXPECT_TRUE(G().BallInPlay) << where;

        // Once the file can be written again, the dialog saves and applies.
        Run->Platform.FileSystem.ReadOnly.clear();
        Open();
        SetTexts({{"SlowSpeed", "4"}, {"FastSpeed", "6"}, {"StartLevel", "2"}, {"EndLevel", "2"}});
        Dialog().OKButtonClick();
        EXPECT_TRUE(Boxes().empty()) << where;
        EXPECT_FALSE(Dialog().IsOpen()) << where;
        EXPECT_EQ(LevelsFile(), "2\r\n2\r\n") << where;
        EXPECT_EQ(SpeedFile(), "4\r\n6\r\n") << where;
        EXPECT_EQ(G().Level, 2) << where;
    }
}

// A write that fails after the check, at any step of either file before the renames, leaves
// the game as it was: its layout and paddle, both old files, no temporary, and play goes on.
TEST_F(OptionsTest, AWriteFailingAtAnyStepLeavesTheGamePlayable) {
    using TStep = TFileSystem::TStep;
    struct TCase {
        const char* What;
        std::function<void(TFaultyFileSystem&)> Arrange;
        std::string Box;
    } cases[] = {
        {"full disk at the level-range file", [](TFaultyFileSystem& f) { f.DiskFull = true; },
         "Disk full."},
        {"full disk at the speed file",
         [](TFaultyFileSystem& f) {
             f.DiskFull = true;
             f.Passes = {{TStep::Write, 1}};
         },
         "Disk full."},
        {"failed flush",
         [](TFaultyFileSystem& f) {
             f.Failures = {{TStep::Sync, EIO}};
         },
         "Disk read/write error."},
        {"failed flush of the speed file",
         [](TFaultyFileSystem& f) {
             f.Failures = {{TStep::Sync, EIO}};
             f.Passes = {{TStep::Sync, 1}};
         },
         "Disk read/write error."},
        {"failed rename", [](TFaultyFileSystem& f) { f.FailRename = true; },
         "Disk read/write error."},
    };
    for (const TCase& c : cases) {
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n");
        Make();
        ToReadyToServe();
        KillBoss();
        const int blocks = G().BlockCount;
        TPlayer* paddle = G().Player.Get();
        c.Arrange(Run->Platform.FileSystem);
        Open();
        SetTexts({{"SlowSpeed", "4"}, {"FastSpeed", "6"}, {"StartLevel", "2"}, {"EndLevel", "2"}});
        Dialog().OKButtonClick();
        const std::string where = c.What;
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.Box}) << where;
        EXPECT_TRUE(Dialog().IsOpen()) << where;
        EXPECT_FALSE(AllBlocksGone()) << where;
        EXPECT_EQ(G().BlockCount, blocks) << where;
        EXPECT_EQ(G().Player.Get(), paddle) << where;
        EXPECT_EQ(LevelsFile(), "1\r\n2\r\n") << where;
        EXPECT_EQ(SpeedFile(), "3\r\n5\r\n") << where;
        EXPECT_EQ(G().SlowSpeed, 3) << where;
        EXPECT_EQ(G().Level, 1) << where;
        EXPECT_FALSE(G().GameOverShown) << where;
        size_t strays = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir.Path()))
            strays += entry.path().filename().string().find(".new-") != std::string::npos;
        EXPECT_EQ(strays, 0u) << where;

        // Cancel, and the same game plays on: Space serves, and the ball breaks blocks.
        Dialog().CancelButtonClick();
        Key(VK::Space);
        ASSERT_TRUE(G().BallInPlay) << where;
        for (int i = 0; i < 600 && G().BrokenCount == 0; ++i)
            Tick();
        EXPECT_GT(G().BrokenCount, 0) << where;
        EXPECT_TRUE(Boxes().empty()) << where;
    }
}

TEST_F(OptionsTest, CancelChangesNothing) {
    Make();
    ToReadyToServe();
    const std::string speed = SpeedFile(), levels = LevelsFile();
    TPlayer* paddle = G().Player.Get();
    Open();
    SetTexts({{"SlowSpeed", "9"}, {"StartLevel", "2"}, {"GameSpeed", "nonsense"}});
    Dialog().CancelButtonClick();
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().ModalResult, TControlForm::mrCancel);
    EXPECT_EQ(App().Modal(), nullptr);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SpeedFile(), speed);
    EXPECT_EQ(LevelsFile(), levels);
    EXPECT_EQ(G().SlowSpeed, 3);
    EXPECT_EQ(G().GameSpeed, 15);
    EXPECT_EQ(G().StartLevel, 1);
    EXPECT_EQ(G().Player.Get(), paddle);
    EXPECT_EQ(AliveBlocks(), 10);
    EXPECT_FALSE(G().GameOverShown);
    Tick(3);
    EXPECT_EQ(AlivePanels(), 0);
    // The texts typed are gone at the next opening: the edits show the game's values.
    Open();
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "3");
    EXPECT_EQ(Dialog().EditText("GameSpeed"), "15");
}

TEST_F(OptionsTest, OkWhileTheStartLogoIsUpGivesOneLayoutOfTheStartLevel) {
    Make();
    ASSERT_EQ(Alive<TLogo>().size(), 1u);
    Open();
    Dialog().SetEditText("StartLevel", "2");
    Dialog().SetEditText("EndLevel", "2");
    Dialog().OKButtonClick();
    ASSERT_FALSE(Dialog().IsOpen());
    // The logo leaves and lays out the start level; the panel's exit finds it standing.
    Key(VK::Space);
    for (int i = 0; i < 400 && !Alive<TLogo>().empty(); ++i)
        Tick();
    ASSERT_TRUE(Alive<TLogo>().empty());
    EXPECT_EQ(G().BlockCount, 1);
    DismissPanel();
    TickUntilNoPanel();
    EXPECT_EQ(G().Level, 2);
    EXPECT_EQ(G().BlockCount, 1);
    EXPECT_EQ(AliveBlocks(), 1);
    EXPECT_EQ(Alive<TPlayer>().size(), 1u);
}

TEST_F(OptionsTest, OkAgainWhileAGameOverPanelIsOnItsWayGivesOneLayout) {
    for (bool rising : {false, true}) {
        Make();
        ToReadyToServe();
        KillBoss();
        Open();
        Dialog().OKButtonClick();
        Tick(5);
        if (rising) {
            Tick(100);
            DismissPanel();
            Tick(5);
        }
        ASSERT_EQ(AlivePanels(), 1) << rising;
        Open();
        Dialog().OKButtonClick();
        EXPECT_EQ(AlivePanels(), 2) << rising;
        Tick(100);
        DismissPanel();
        TickUntilNoPanel();
        EXPECT_EQ(G().BlockCount, 10) << rising;
        EXPECT_EQ(AliveBlocks(), 10) << rising;
        EXPECT_EQ(Alive<TPlayer>().size(), 1u) << rising;
        EXPECT_TRUE(Boxes().empty()) << rising;
    }
}

TEST_F(OptionsTest, HeldBallKeepsItsPlaceAfterOk) {
    Make();
    ToReadyToServe();
    KillBoss();
    Key(VK::Space); // LogoLeaving again
    TBall& ball = Serve();
    ASSERT_TRUE(G().BallInPlay);
    // The ball sits on a sticky paddle.
    G().PaddleMode = 3;
    G().BallMode = 2;
    Tick(2);
    const double x = ball.X, y = ball.Y;
    ASSERT_EQ(y, G().Player.Get()->Y - ball.Height);
    Open();
    Dialog().OKButtonClick();
    Tick(20);
    ASSERT_FALSE(ball.Dead());
    EXPECT_EQ(ball.X, x);
    EXPECT_EQ(ball.Y, y);
    EXPECT_TRUE(G().BallInPlay);
}

} // namespace
