// The phases of a game and the keys that move it on: start logo, serving, lost lives, game over
// and the next game.
#include "GameFixture.h"

#include "game/Field.h"
#include "sprites/Boss.h"
#include "sprites/GameOver.h"
#include "sprites/Help.h"
#include "sprites/PicNo.h"
#include "sprites/StartLogo.h"

namespace {

// The five flags that make up the phase.
struct TPhase {
    bool LogoLeaving, GameOverShown, PlayerReady, Playing, BallInPlay;
    bool operator==(const TPhase&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TPhase& p) {
    return out << p.LogoLeaving << p.GameOverShown << p.PlayerReady << p.Playing << p.BallInPlay;
}

class FlowTest : public GameFixture {
protected:
    TPhase Phase() {
        return {G().LogoLeaving, G().GameOverShown, G().PlayerReady, G().Playing, G().BallInPlay};
    }
    void KillBoss() {
        for (TBoss* boss : Alive<TBoss>())
            boss->X = 5000;
    }
    // Lets the ball fall out once.
    void LoseBall() {
        TBall* ball = G().Balls[1].Get();
        ASSERT_NE(ball, nullptr);
        ball->X = 300;
        ball->Y = 601 - ball->DY;
        ball->DX = 0;
        Tick();
    }
    // Play under way with the last ship left and a ball in play at low life energy: the next
    // lost ball ends the game.
    void LastShipInPlay() {
        Make();
        ToReadyToServe();
        KillBoss();
        G().Lives = 1;
        Serve();
        G().LifeEnergy = 100;
    }
    int EmptyShips() {
        int n = 0;
        for (int i = 1; i <= 5; ++i)
            n += G().Ships(i)->Image->Name == "Empty_Ship";
        return n;
    }
};

TEST_F(FlowTest, FromTheStartLogoToABallInPlay) {
    Make();
    EXPECT_EQ(Phase(), (TPhase{false, false, true, false, false})); // start logo
    EXPECT_TRUE(G().Player);
    EXPECT_EQ(G().BlockCount, 0);
    Key(VK::Space);
    EXPECT_EQ(Phase(), (TPhase{true, false, true, false, false})); // logo leaving
    for (int i = 0; i < 400 && !G().Playing; ++i)
        Tick();
    EXPECT_EQ(Phase(), (TPhase{false, false, true, true, false})); // ready to serve
    EXPECT_EQ(G().BlockCount, 10);
    EXPECT_TRUE(Alive<TLogo>().empty());
    Key(VK::Space); // the first Space after the logo has gone only sets LogoLeaving again
    EXPECT_EQ(Phase(), (TPhase{true, false, true, true, false}));
    Key(VK::Space);
    EXPECT_EQ(Phase(), (TPhase{true, false, true, true, true})); // ball in play
    Key(VK::Space);                                              // nothing more
    EXPECT_EQ(All<TBall>().size(), 1u);
}

TEST_F(FlowTest, SecondSpaceWhileTheLogoRisesServesAtOnce) {
    Make();
    Key(VK::Space);
    Key(VK::Space);
    EXPECT_TRUE(G().BallInPlay);
    EXPECT_EQ(G().BlockCount, 0); // the blocks come when the logo has gone
    for (int i = 0; i < 400 && !G().Playing; ++i)
        Tick();
    EXPECT_EQ(G().BlockCount, 10);
    EXPECT_TRUE(G().BallInPlay || G().Lives == 5);
}

TEST_F(FlowTest, LogoTakesItsTimeToLeave) {
    Make();
    TSpriteRef<TLogo> logo(All<TLogo>()[0]);
    const int h = logo.Get()->Height;
    Key(VK::Space);
    int ticks = 0;
    while (logo && ticks < 1000) {
        Run->Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, (h + 10) / 4 + 1);
}

TEST_F(FlowTest, LifeLostAtLowEnergyThenSpaceBringsANewPaddle) {
    Make();
    ToReadyToServe();
    KillBoss();
    Serve();
    G().LifeEnergy = 121;
    LoseBall();
    EXPECT_EQ(G().LifeEnergy, 101);
    EXPECT_EQ(Phase(), (TPhase{true, false, true, true, false})); // ready to serve again
    Serve();
    LoseBall();
    EXPECT_EQ(G().LifeEnergy, 81);
    EXPECT_EQ(Phase(), (TPhase{true, false, false, false, false})); // life lost
    EXPECT_FALSE(G().Player);
    EXPECT_EQ(G().Lives, 4);
    EXPECT_EQ(G().Ships(5)->Image->Name, "Empty_Ship");
    Tick();
    EXPECT_TRUE(Alive<TPlayer>().empty());
    Key(VK::Space);
    EXPECT_EQ(Phase(), (TPhase{true, false, true, true, false}));
    EXPECT_EQ(Alive<TPlayer>().size(), 1u);
}

TEST_F(FlowTest, LastLifeEndsTheGameAndTheNextGameRestartsTheSameLevel) {
    Make();
    ToReadyToServe();
    KillBoss();
    G().Score = 500;
    G().BreakBlock(*G().BlockAt(3));
    const int32_t score = G().Score;
    // The last ship left: the four others were lost before.
    G().Lives = 1;
    for (int i = 2; i <= 5; ++i)
        G().Ships(i)->Image = &G().DXBorderImage.Find("Empty_Ship");
    Serve();
    G().LifeEnergy = 100;
    LoseBall();
    EXPECT_EQ(EmptyShips(), 5);
    EXPECT_EQ(G().Lives, 5);
    EXPECT_EQ(G().BlockCount, 0);
    EXPECT_EQ(G().BrokenCount, 0);
    EXPECT_EQ(Phase(), (TPhase{true, true, false, false, false})); // game over
    Tick();
    EXPECT_TRUE(Alive<TBlock>().empty());
    ASSERT_EQ(Alive<TGameOver>().size(), 1u);
    for (int i = 0; i < 200; ++i)
        Tick(); // the panel comes down and rests
    EXPECT_EQ(Alive<TGameOver>()[0]->Y, 0);
    Key(VK::Space);
    EXPECT_EQ(Phase(), (TPhase{true, false, false, false, false})); // game over leaving
    EXPECT_EQ(EmptyShips(), 5);
    for (int i = 0; i < 400 && !G().Playing; ++i)
        Tick();
    EXPECT_EQ(Phase(), (TPhase{true, false, true, true, false}));
    EXPECT_EQ(EmptyShips(), 0);
    EXPECT_EQ(G().BlockCount, 10); // the same level, all its blocks back
    EXPECT_EQ(G().Level, 1);
    EXPECT_EQ(G().Score, score - 100); // the lost ball's penalty, nothing reset
    EXPECT_EQ(G().LifeEnergy, 1000);
    EXPECT_EQ(Alive<TPlayer>().size(), 1u);
    // The blocks-left count after the first break is the level's count minus one.
    G().BreakBlock(*G().BlockAt(1));
    EXPECT_EQ(DigitRows[2][0].Get()->Image->Name, "No_9");
}

TEST_F(FlowTest, SpaceWhileTheGameOverPanelRisesMakesTheOnlyPaddle) {
    LastShipInPlay();
    LoseBall();
    Key(VK::Space); // the panel starts rising
    Key(VK::Space); // a paddle at once
    EXPECT_EQ(Alive<TPlayer>().size(), 1u);
    TPlayer* first = G().Player.Get();
    for (int i = 0; i < 400 && !Alive<TGameOver>().empty(); ++i)
        Tick();
    EXPECT_EQ(Alive<TPlayer>().size(), 1u);
    EXPECT_EQ(G().Player.Get(), first);
}

TEST_F(FlowTest, BombOnThePaddleCostsALifeAndTheBall) {
    Make();
    ToReadyToServe();
    KillBoss();
    Serve();
    G().LifeEnergy = 20;
    G().BombX = G().Player.Get()->X + 20;
    G().BombY = G().Player.Get()->Y - 10;
    G().DropBomb();
    Tick();
    EXPECT_EQ(G().LifeEnergy, -30);
    EXPECT_EQ(G().Lives, 4);
    EXPECT_FALSE(G().BallInPlay);
    EXPECT_EQ(Phase(), (TPhase{true, false, false, false, false}));
    Key(VK::Space);
    Tick();
    // The bar shows the negative energy at its full length in red.
    EXPECT_EQ(Pixel(782 - 153, 455), From565(To565(RGB(255, 0, 0))));
}

TEST_F(FlowTest, RemovedPaddleAndBlocksLeaveTheCollisionsAtOnce) {
    LastShipInPlay();
    std::vector<TBlock*> blocks = Alive<TBlock>();
    TPlayer* paddle = G().Player.Get();
    G().BallLost(); // game over: blocks and paddle marked dead
    EXPECT_FALSE(paddle->Collidable);
    for (TBlock* b : blocks)
        EXPECT_FALSE(b->Collidable);
}

TEST_F(FlowTest, HelpPanelComesDownGoesBackAndTwoCanRestTogether) {
    Make();
    Key(VK::F1);
    ASSERT_EQ(All<THelp>().size(), 1u);
    THelp* first = All<THelp>()[0];
    EXPECT_EQ(first->Y, -first->Height);
    EXPECT_EQ(first->Z(), Field::PanelLayer);
    Tick(3);
    Key(VK::F1); // back up before it has come down
    Tick();
    EXPECT_LT(first->Y, -first->Height + 12);
    Key(VK::F1); // a second panel while the first is still rising: both come down
    EXPECT_EQ(All<THelp>().size(), 2u);
    Tick(300);
    ASSERT_EQ(All<THelp>().size(), 2u);
    EXPECT_EQ(All<THelp>()[0]->Y, 0);
    EXPECT_EQ(All<THelp>()[1]->Y, 0);
    Key(VK::F1);
    Tick(300);
    EXPECT_TRUE(All<THelp>().empty());
}

// What stands still rests (the move pass passes it by): the digit cells and ship icons once
// placed, the start logo until Space, a help panel come down until F1 again. Each wakes when
// it must move, however its flag was changed.
TEST_F(FlowTest, StandingSpritesRestAndPanelsWakeWhenTheyMustMove) {
    Make();
    Tick();
    int placed = 0;
    for (TPicNo* cell : Alive<TPicNo>()) {
        if (cell->Z() !=
            Field::PanelLayer) // parked beneath the panel, not placed by the scoreboard
            continue;
        ++placed;
        EXPECT_TRUE(cell->Resting()) << cell->X << ", " << cell->Y;
    }
    EXPECT_GE(placed, 25); // two rows of ten and the five ships
    ASSERT_EQ(Alive<TLogo>().size(), 1u);
    TSpriteRef<TLogo> logo(Alive<TLogo>()[0]);
    EXPECT_TRUE(logo.Get()->Resting());
    const double rested = logo.Get()->Y;
    Key(VK::Space);
    Tick();
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo.Get()->Resting());
    EXPECT_EQ(logo.Get()->Y, rested - 4);

    Key(VK::F1);
    Tick(300);
    ASSERT_EQ(Alive<THelp>().size(), 1u);
    THelp* help = Alive<THelp>()[0];
    EXPECT_TRUE(help->Resting());
    G().HelpShown = false; // not by the key: the panel still goes
    Tick();
    EXPECT_FALSE(help->Resting());
    EXPECT_EQ(help->Y, -4);
}

TEST_F(FlowTest, F3SwitchesSoundAndAltPauses) {
    Make();
    Key(VK::F3);
    EXPECT_FALSE(G().SoundOn);
    Key(VK::F3);
    EXPECT_TRUE(G().SoundOn);
    Key(VK::Menu);
    EXPECT_FALSE(G().DXTimer.Enabled());
    Key(VK::Space); // keys still act while paused
    EXPECT_TRUE(G().LogoLeaving);
    Key(VK::Menu);
    EXPECT_TRUE(G().DXTimer.Enabled());
}

TEST_F(FlowTest, EscShutsDownAndNothingRunsAfter) {
    Make();
    Key(VK::Escape);
    EXPECT_TRUE(Run->ShutDown());
    EXPECT_FALSE(G().DXTimer.Enabled());
    EXPECT_FALSE(Run->Tick());
    Key(VK::Space);
    EXPECT_FALSE(G().LogoLeaving);
}

// Back in the foreground, the message loop's first tick counts from the moment focus came back,
// not from the tick before it was lost: the time in the background is no lag to catch up.
// Through the real idle pass, which reads the lag from the platform's clock.
TEST_F(FlowTest, RegainedFocusRestartsTheTimerOfTheIdleLoop) {
    Make();
    // The ticks' lags, told for as long as the test runs.
    struct TLags : TGameObserver {
        explicit TLags(TGameForm& game) : Game(game) { Game.Observer = this; }
        ~TLags() override { Game.Observer = nullptr; }
        void TickRan(int lag) override { Seen.push_back(lag); }
        TGameForm& Game;
        std::vector<int> Seen;
    } told(G());
    TApplication& app = Run->Program->App;
    ASSERT_TRUE(app.Idle());
    Run->Platform.Advance(16);
    ASSERT_TRUE(app.Idle());
    Run->SetActive(false);
    Run->Platform.Advance(5000);
    EXPECT_FALSE(app.Idle());
    Run->Platform.Advance(40);
    Run->SetActive(true);
    Run->Platform.Advance(16);
    ASSERT_TRUE(app.Idle());
    ASSERT_EQ(told.Seen.size(), 3u);
    EXPECT_EQ(told.Seen[1], 16);
    EXPECT_EQ(told.Seen[2], 16);
}

TEST_F(FlowTest, PanelSlideTimingFollowsItsHeight) {
    Make();
    // The help panel with pictures of two heights: one a multiple of 4, one not.
    for (int h : {400, 402}) {
        TPictureCollectionItem& item = G().DXLogoImage.Find("HelpPanel");
        item.Picture = TPicture(100, h, RGB(9, 9, 9));
        item.Restore();
        G().HelpShown = true;
        G().ShowHelp();
        THelp* panel = All<THelp>().back();
        int in = 0;
        while (panel->Y != 0 && in < 1000) {
            Tick();
            ++in;
        }
        const int k = (h + 3) / 4;
        EXPECT_EQ(in, k + (4 * k > h ? 1 : 0)) << h;
        G().HelpShown = false;
        int out = 0;
        TSpriteRef<THelp> ref(panel);
        while (ref && out < 1000) {
            Tick();
            ++out;
        }
        EXPECT_EQ(out, (h + 10) / 4 + 1) << h;
    }
}

} // namespace
