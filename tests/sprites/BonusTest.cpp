// Fruit pickups.
#include "GameFixture.h"

#include "game/Field.h"
#include "sprites/Bonus.h"
#include "sprites/Boss.h"

namespace {

class BonusTest : public GameFixture {
protected:
    TBonus& Drop(int kind, double x, double y) {
        G().DropKind = kind;
        G().DropX = x;
        G().DropY = y;
        G().DropBonus();
        return *All<TBonus>().back();
    }
    void Ready() {
        Make();
        ToReadyToServe();
        for (TBoss* boss : Alive<TBoss>())
            boss->X = 5000;
    }
    TBonus& DropOnPaddle(int kind) {
        TPlayer* paddle = G().Player.Get();
        return Drop(kind, paddle->X + 40, paddle->Y - 25);
    }
};

TEST_F(BonusTest, EveryFruitAnimatesOverTheCherrysSevenFrames) {
    Ready();
    TBonus& apple = Drop(2, 100, 100);
    EXPECT_EQ(apple.Image->Name, "Apple");
    EXPECT_EQ(apple.FrameCount, 7);
    EXPECT_EQ(apple.Z(), Field::DropLayer);
    TBonus& plain = Drop(0, 100, 100);
    EXPECT_EQ(plain.Image->Name, "Cherry");
    EXPECT_EQ(plain.Kind, 0);
}

TEST_F(BonusTest, CatchEffects) {
    struct TCase {
        int Kind;
        int32_t Life, Gun;
        int32_t ScoreGain, LifeAfter, GunAfter, PaddleMode;
    } cases[] = {{0, 500, 500, 100, 500, 500, 1},
                 {1, 900, 500, 200, 1000, 500, 2},
                 {1, -30, 500, 200, 170, 500, 2},
                 {2, 500, 900, 300, 500, 1000, 3}};
    for (const TCase& c : cases) {
        Ready();
        G().LifeEnergy = c.Life;
        G().GunEnergy = c.Gun;
        const int32_t score = G().Score;
        DropOnPaddle(c.Kind);
        Tick();
        EXPECT_TRUE(Alive<TBonus>().empty()) << c.Kind;
        EXPECT_EQ(G().Score, score + c.ScoreGain) << c.Kind;
        EXPECT_EQ(G().LifeEnergy, c.LifeAfter) << c.Kind;
        EXPECT_EQ(G().GunEnergy, c.GunAfter) << c.Kind;
        EXPECT_EQ(G().PaddleMode, c.PaddleMode) << c.Kind;
    }
}

TEST_F(BonusTest, CherryTurnsAFallingBallUpAndSideways) {
    Ready();
    TBall& ball = Serve();
    ball.X = 100;
    ball.Y = 300;
    ball.DX = 3;
    ball.DY = 3;
    DropOnPaddle(1);
    Tick();
    EXPECT_EQ(ball.DX, -3);
    EXPECT_EQ(ball.DY, -G().SlowSpeed);
}

TEST_F(BonusTest, AppleReleasesAHeldBallAndThePaddleStaysSticky) {
    Ready();
    TBall& ball = Serve();
    G().PaddleMode = 3;
    G().BallMode = 2;
    ball.DX = 3;
    ball.DY = 0;
    DropOnPaddle(2);
    Tick();
    EXPECT_EQ(G().BallMode, 1);
    EXPECT_EQ(ball.DY, -G().SlowSpeed);
    EXPECT_EQ(ball.DX, 3);
    EXPECT_EQ(G().PaddleMode, 3);
}

TEST_F(BonusTest, CherryWithoutABallStillScoresAndSetsTheModes) {
    Ready();
    G().BallMode = 2;
    DropOnPaddle(1);
    Tick();
    EXPECT_EQ(G().PaddleMode, 2);
    EXPECT_EQ(G().BallMode, 1);
}

TEST_F(BonusTest, FruitMovesOnceMoreOnTheTickItIsRemoved) {
    Ready();
    TBonus& fruit = Drop(0, 10, 629);
    TSpriteRef<TBonus> ref(&fruit);
    Tick(); // 629 -> 631
    ASSERT_TRUE(ref);
    EXPECT_EQ(fruit.Y, 631);
    Tick(); // removed, and moved to 633 on that tick
    EXPECT_FALSE(ref);
}

} // namespace
