// The ball: the serve, walls, speeds, the loss at the bottom and its bounces.
#include "GameFixture.h"

#include "engine/Random.h"
#include "game/Field.h"
#include "sprites/Boss.h"

namespace {

class BallTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Dir.WriteSettings("1\r\n3\r\n", "1\r\n2\r\n", "0\r\n");
        Dir.WriteMap(1, "1\r\n....1.....\r\n");
    }
    TBall& Ready() { return ServeClearOfTheBoss(); }
};

TEST_F(BallTest, ServeDrawsItsPlaceThenItsDirectionFromTheSequence) {
    Make();
    ToReadyToServe();
    for (TBoss* boss : Alive<TBoss>())
        boss->MarkDead();
    const uint32_t seed = RandSeed;
    TBall& ball = Serve();
    uint32_t s = seed * 134775813u + 1u;
    const int x = int((uint64_t(580) * s) >> 32);
    s = s * 134775813u + 1u;
    const bool left = ((uint64_t(2) * s) >> 32) == 0;
    EXPECT_EQ(int(ball.X), x);
    EXPECT_EQ(ball.DX, left ? -1 : 1);
    EXPECT_EQ(ball.DY, 1);
    EXPECT_DOUBLE_EQ(ball.Y, G().ServeY);
    EXPECT_EQ(ball.Z(), Field::PlayLayer);
    EXPECT_EQ(RandSeed, s);
}

TEST_F(BallTest, WallsPutTheBallBackTwoPixelsInside) {
    TBall& ball = Ready();
    ball.X = 3.5;
    ball.Y = 300;
    ball.DX = -2;
    ball.DY = 1;
    Tick();
    EXPECT_EQ(ball.X, 4);
    EXPECT_EQ(ball.DX, 2);
    ball.X = 579;
    Tick(); // reaches 581 >= 580: put at 578
    EXPECT_EQ(ball.X, 578);
    EXPECT_EQ(ball.DX, -2);
}

TEST_F(BallTest, TopWallSwitchesToTheFastSpeedAndTicks) {
    TBall& ball = Ready();
    Run->TakeSounds();
    ball.X = 300;
    ball.Y = 2;
    ball.DX = -1;
    ball.DY = -1;
    Tick();
    EXPECT_EQ(ball.DY, 3);
    EXPECT_EQ(ball.DX, -3);
    EXPECT_EQ(ball.Y, 1);
    EXPECT_EQ(Run->TakeSounds(), std::vector<std::string>{"DXWaveList/Tick"});
    Tick(1, 500); // whatever the lag, three pixels a tick
    EXPECT_EQ(ball.Y, 4);
    EXPECT_EQ(ball.X, 296);
}

TEST_F(BallTest, LostAtTheBottomWithItsPenalties) {
    struct TCase {
        int32_t Life, Score;
        int32_t LifeAfter, ScoreAfter;
        int LivesAfter;
    } cases[] = {{130, 40, 110, -60, 5}, {120, 40, 100, -60, 4}, {10, 0, 0, -100, 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("life " + std::to_string(c.Life));
        TBall& ball = Ready();
        G().LifeEnergy = c.Life;
        G().Score = c.Score;
        G().PaddleMode = 3;
        ball.X = 300;
        ball.DX = 0;
        ball.DY = 1;
        ball.Y = 599; // at 600 still in play
        Tick();
        EXPECT_TRUE(G().BallInPlay);
        Tick();
        EXPECT_FALSE(G().BallInPlay);
        EXPECT_EQ(G().LifeEnergy, c.LifeAfter);
        EXPECT_EQ(G().Score, c.ScoreAfter);
        EXPECT_EQ(G().Lives, c.LivesAfter);
        EXPECT_EQ(G().PaddleMode, 1);
        EXPECT_FALSE(G().Balls[1]); // freed at the sweep
    }
}

TEST_F(BallTest, BlockBounceComparesOnlyTheBallsLeftEdge) {
    struct TCase {
        int OffsetX; // ball X minus the block's left edge
        int DX, DY;
        int ExpectDX, ExpectDY;
    } cases[] = {{-3, 2, 2, -2, 2}, {0, 2, -2, -2, -2}, {10, 2, -2, 2, 2}, {56, -2, 2, -2, -2}};
    for (const TCase& c : cases) {
        Dir.WriteMap(1, "1\r\n....5.....\r\n"); // armour: survives the hit
        TBall& ball = Ready();
        TBlock* block = G().BlockAt(1);
        ball.X = block->X + c.OffsetX - c.DX;
        ball.Y = block->Y + 10 - c.DY;
        ball.DX = c.DX;
        ball.DY = c.DY;
        Tick();
        EXPECT_EQ(block->Hits, 2) << c.OffsetX;
        EXPECT_EQ(ball.DX, c.ExpectDX) << c.OffsetX;
        EXPECT_EQ(ball.DY, c.ExpectDY) << c.OffsetX;
    }
}

TEST_F(BallTest, TwoBlocksInOneCheckBothTakeAHitAndTheReversalsCancel) {
    Dir.WriteMap(1, "1\r\n33........\r\n");
    TBall& ball = Ready();
    TBlock* a = G().BlockAt(1);
    TBlock* b = G().BlockAt(2);
    ball.X = b->X - 8 - 1;
    ball.Y = a->Y + 25;
    ball.DX = 1;
    ball.DY = -6;
    Tick();
    EXPECT_EQ(a->Hits, 1);
    EXPECT_EQ(b->Hits, 1);
    EXPECT_EQ(ball.DY, 6);  // reversed by a (X is inside a)
    EXPECT_EQ(ball.DX, -1); // reversed by b (X is left of b)
}

TEST_F(BallTest, PaddleEdgeZonesAndTheStickyHold) {
    TBall& ball = Ready();
    TPlayer* paddle = G().Player.Get();
    ball.X = paddle->X + 10 - 2;
    ball.Y = paddle->Y - 15 - 1;
    ball.DX = 2;
    ball.DY = 1;
    Run->TakeSounds();
    Tick();
    EXPECT_EQ(ball.DX, -2); // left edge zone sends it left
    EXPECT_EQ(ball.DY, -1);
    EXPECT_EQ(Run->TakeSounds(), std::vector<std::string>{"DXWaveList/Tick"});

    G().PaddleMode = 3; // sticky
    ball.X = paddle->X + 50;
    ball.Y = paddle->Y - 16;
    ball.DX = 1;
    ball.DY = 1;
    Tick();
    EXPECT_EQ(G().BallMode, 2);
    EXPECT_EQ(ball.DY, 0);
    EXPECT_TRUE(Run->TakeSounds().empty()); // no tick when caught
    const double offset = ball.X - paddle->X;
    Run->Press(isLeft);
    Tick();
    Run->Release(isLeft);
    Tick();
    EXPECT_DOUBLE_EQ(ball.X - paddle->X, offset); // it rides along
    EXPECT_DOUBLE_EQ(ball.Y, paddle->Y - ball.Height);
    Key(VK::Space); // Space releases it upward at the slow speed, turned sideways
    EXPECT_EQ(G().BallMode, 1);
    EXPECT_EQ(ball.DY, -1);
}

// The places the level bot aims the ball from are exactly those from which the paddle's bounce
// sends it that way: a change of the bounce that the bot did not follow fails here.
TEST(PaddleBounce, SpotsForAWayAreExactlyTheBouncesThatWay) {
    const int left = 100;
    for (int width : {72, 130})
        for (int32_t dx : {-3, 5})
            for (int dir : {-1, 1})
                for (int at = -20; at <= width + 4; ++at) {
                    SCOPED_TRACE("width " + std::to_string(width) + " dx " + std::to_string(dx) +
                                 " dir " + std::to_string(dir) + " at " + std::to_string(at));
                    TBallMotion ball{double(left + at), 400, dx, 4};
                    BounceOffPaddle(ball, left, left + width);
                    EXPECT_EQ(ball.DY, -4);
                    const int spot = PaddleSpotFor(dir, dx, width);
                    const bool aimed = dir < 0 ? at <= spot : at >= spot;
                    EXPECT_EQ((ball.DX < 0) == (dir < 0), aimed);
                }
}

TEST_F(BallTest, BallHitsBossAndBlockInOneCheck) {
    Dir.WriteMap(1, "1\r\n1.1.......\r\n"); // not the last block: the level goes on
    TBall& ball = Ready();
    TBoss* boss = All<TBoss>()[0];
    TBlock* block = G().BlockAt(1);
    ball.X = block->X + 10;
    ball.Y = block->Y + 5;
    ball.DX = ball.DY = 0;
    // The ball over the middle of the boss's saucer, where its picture is opaque.
    boss->X = ball.X + 8 - boss->Width / 2;
    boss->Y = ball.Y + 8 - boss->Height / 2;
    const int score = G().Score;
    TSpriteRef<TBoss> bossRef(boss);
    TSpriteRef<TBlock> blockRef(block);
    Tick();
    EXPECT_FALSE(bossRef); // shot down and swept
    EXPECT_FALSE(G().BossAlive);
    EXPECT_FALSE(blockRef);
    EXPECT_EQ(G().Score, score + 500 + 10);
}

TEST_F(BallTest, HeldBallKeepsItsPlaceWhenThePaddleIsGone) {
    TBall& ball = Ready();
    G().BallMode = 2;
    ball.X = 100;
    ball.Y = 200;
    G().RemovePlayer();
    Tick(3);
    EXPECT_EQ(ball.X, 100);
    EXPECT_EQ(ball.Y, 200);
}

} // namespace
