// The 32-bit fields at their limits: speeds, energies and the level number wrap as two's
// complement, and the game goes on with the wrapped values. Under UBSan an overflow stops the
// test, so each case also shows that no step of the game overflows.
#include "GameFixture.h"

#include "engine/Random.h"
#include "sprites/Bomb.h"
#include "sprites/Bonus.h"
#include "sprites/Boss.h"
#include "sprites/PicNo.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace {

constexpr int32_t Min = std::numeric_limits<int32_t>::min();
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

class ExtremeNumbers : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Speeds of the most negative value: every sign change of a step meets it.
        Dir.WriteSettings("-2147483648\r\n-2147483648\r\n", "1\r\n2\r\n", "0\r\n");
        Dir.WriteMap(1, "1\r\n....5...5.\r\n"); // armoured blocks: a hit does not end the level
    }
    TBall& Ready() { return ServeClearOfTheBoss(); }
    TPlayer& Paddle() { return *G().Player.Get(); }
    TBonus& DropOnPaddle(int kind) {
        G().DropKind = kind;
        G().DropX = Paddle().X + 40;
        G().DropY = Paddle().Y - 25;
        G().DropBonus();
        return *All<TBonus>().back();
    }
};

// A seed whose next two draws send the serve to the left, so the serve negates its step.
uint32_t SeedForLeftServe() {
    for (uint32_t seed = 0;; ++seed) {
        uint32_t s = seed * 134775813u + 1u;
        s = s * 134775813u + 1u;
        if (((uint64_t(2) * s) >> 32) == 0)
            return seed;
    }
}

TEST_F(ExtremeNumbers, EverySignChangeOfTheBallsStepsWraps) {
    struct TCase {
        const char* What;
        // Places the ball (already served with both steps at the most negative value) and
        // runs what turns it.
        std::function<void(TBall&)> Turn;
        int32_t DX, DY;
    } cases[] = {
        {"serve to the left",
         [this](TBall& ball) {
             ball.MarkDead();
             Tick();
             G().BallInPlay = false;
             RandSeed = SeedForLeftServe();
             Key(VK::Space);
         },
         Min, Min},
        {"left wall",
         [this](TBall& ball) {
             ball.X = 300;
             ball.Y = 300;
             ball.DY = 0;
             Tick();
         },
         Min, 0},
        {"right wall, held over it",
         [this](TBall& ball) {
             G().BallMode = 2;
             ball.HoldOffset = 600 - Paddle().X;
             ball.DY = 0;
             Tick();
         },
         Min, 0},
        {"top wall at the fast speed",
         [this](TBall& ball) {
             ball.X = 300;
             ball.Y = 2;
             ball.DX = -1;
             ball.DY = -1;
             Tick();
         },
         Min, Min},
        {"block face",
         [this](TBall& ball) {
             TBlock& block = *G().BlockAt(1);
             ball.X = block.X + 10;
             ball.Y = block.Y + 5;
             bool done = false;
             ball.OnCollision(&block, done);
         },
         Min, Min},
        {"block end",
         [this](TBall& ball) {
             TBlock& block = *G().BlockAt(1);
             ball.X = block.X - 3;
             ball.Y = block.Y + 5;
             bool done = false;
             ball.OnCollision(&block, done);
         },
         Min, Min},
        {"paddle's right edge zone",
         [this](TBall& ball) {
             ball.X = Paddle().Right() - 10;
             bool done = false;
             ball.OnCollision(&Paddle(), done);
         },
         Min, Min},
        {"sticky paddle released with Space",
         [this](TBall&) {
             G().PaddleMode = 3;
             G().BallMode = 2;
             Key(VK::Space);
         },
         Min, Min},
        {"cherry caught",
         [this](TBall& ball) {
             ball.X = 100;
             ball.Y = 300;
             ball.DY = 0;
             G().LifeEnergy = 1000;
             DropOnPaddle(1);
             Tick();
         },
         Min, Min},
    };
    for (const TCase& c : cases) {
        TBall& ball = Ready();
        ASSERT_EQ(ball.DX, Min) << c.What;
        ASSERT_EQ(ball.DY, Min) << c.What;
        c.Turn(ball);
        TBall* now = G().Balls[1].Get();
        ASSERT_NE(now, nullptr) << c.What;
        EXPECT_EQ(now->DX, c.DX) << c.What;
        EXPECT_EQ(now->DY, c.DY) << c.What;
        EXPECT_TRUE(Boxes().empty()) << c.What;
    }
}

TEST_F(ExtremeNumbers, TheBallFlyingOffTheTopKeepsAWrappedBox) {
    // Each tick the step carries it 2^31 pixels further up; its box wraps as 32 bits do.
    TBall& ball = Ready();
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_LT(ball.Y, -8e9);
    const int64_t top = int64_t(std::trunc(ball.Y));
    EXPECT_EQ(ball.Top(), int32_t(uint32_t(uint64_t(top))));
    EXPECT_EQ(ball.Bottom(), int32_t(uint32_t(uint64_t(top + ball.Height))));
    ball.Y = 2147483647.0 - 5; // the bottom edge past the largest value wraps to the lowest
    EXPECT_EQ(ball.Bottom(), Min + ball.Height - 6);
    ball.CheckCollisions();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ExtremeNumbers, EnergiesWrap) {
    Dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n"); // the ball at a plain speed
    struct TCase {
        const char* What;
        int32_t TGameForm::*Energy;
        int32_t Before;
        std::function<void()> Spend;
        int32_t After;
    } cases[] = {
        {"bomb falling out", &TGameForm::LifeEnergy, Min + 5,
         [this] {
             G().BombX = 100;
             G().BombY = G().H() + 30;
             G().DropBomb();
             Tick();
         },
         Max - 4},
        {"ball lost", &TGameForm::LifeEnergy, Min + 5,
         [this] {
             TBall& ball = *G().Balls[1].Get();
             ball.X = 300;
             ball.Y = 700;
             ball.DY = 0;
             Tick();
         },
         Max - 14},
        {"bomb on the paddle", &TGameForm::LifeEnergy, Min + 5, [this] { G().PlayerHit(); },
         Max - 44},
        {"shot fired", &TGameForm::GunEnergy, Min + 1,
         [this] {
             G().GunType = 1;
             Paddle().FireClock = 1000;
             Paddle().Fire();
         },
         Max - 3},
        {"cherry's refill", &TGameForm::LifeEnergy, Max - 100,
         [this] {
             DropOnPaddle(1);
             Tick();
         },
         Min + 99},
    };
    for (const TCase& c : cases) {
        Ready();
        G().*c.Energy = c.Before;
        c.Spend();
        EXPECT_EQ(G().*c.Energy, c.After) << c.What;
        EXPECT_TRUE(Boxes().empty()) << c.What;
    }
}

TEST_F(ExtremeNumbers, TheLevelAfterTheLargestIsTheMostNegative) {
    Dir.WriteSettings("3\r\n5\r\n", "2147483647\r\n2147483647\r\n", "0\r\n");
    Dir.WriteMap(2147483647, "1\r\n1.........\r\n");
    Dir.WriteMap(Min, "1\r\n22........\r\n");
    TGameForm& game = Make();
    ASSERT_EQ(game.Level, Max);
    Run->Program->App.Guard([&] { game.NextLevel(); });
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(game.Level, Min); // below EndLevel, so its own map is laid out
    EXPECT_EQ(game.BlockCount, 2);
    EXPECT_EQ(DigitRows[1][0].Get()->Image->Name, "No_-");
}

} // namespace
