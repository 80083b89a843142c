// Bombs and the boss.
#include "GameFixture.h"

#include "engine/Random.h"
#include "game/Field.h"
#include "sprites/Bomb.h"
#include "sprites/Boss.h"
#include "sprites/Laser.h"

namespace {

class BombBossTest : public GameFixture {
protected:
    TBoss& Boss() { return *All<TBoss>()[0]; }
    void Ready() {
        Make();
        ToReadyToServe();
    }
};

TEST_F(BombBossTest, DroppedBombTakesItsKindFromTheSequence) {
    Ready();
    const uint32_t seed = RandSeed;
    const int kind = int((uint64_t(7) * (seed * 134775813u + 1u)) >> 32);
    G().BombX = 100;
    G().BombY = 150;
    G().DropBomb();
    TBomb* bomb = All<TBomb>().back();
    EXPECT_EQ(bomb->Kind, kind);
    EXPECT_EQ(bomb->Image->Name, kind == 0 ? "Bomb1" : "Bomb" + std::to_string(kind));
    EXPECT_FALSE(bomb->PixelTest);
    EXPECT_EQ(bomb->Z(), Field::DropLayer);
    EXPECT_TRUE(bomb->FrameLooped);
    EXPECT_DOUBLE_EQ(bomb->FrameSpeed, 0.01);
}

TEST_F(BombBossTest, BombAtTheBottomCostsLifeEnergyEvenWhenExploded) {
    Ready();
    G().BombX = 100;
    G().BombY = 618;
    G().DropBomb();
    TBomb* bomb = All<TBomb>().back();
    bomb->Explode();
    TSpriteRef<TBomb> ref(bomb);
    G().LifeEnergy = 5;
    Tick(); // 618 -> 620
    EXPECT_EQ(G().LifeEnergy, 5);
    Tick(); // at 620: leaves
    EXPECT_EQ(G().LifeEnergy, -5);
    EXPECT_FALSE(ref);
}

struct TPenalty {
    int Kind;
    int Penalty;
};

TEST_F(BombBossTest, BombOnThePaddleCostsItsKindsPenalty) {
    for (TPenalty c : {TPenalty{0, 0}, TPenalty{1, 100}, TPenalty{2, 300}, TPenalty{3, 500},
                       TPenalty{4, 1000}, TPenalty{5, 0}, TPenalty{6, 0}}) {
        Ready();
        TPlayer* paddle = G().Player.Get();
        G().BombX = paddle->X + 30;
        G().BombY = paddle->Y - 5;
        G().DropBomb();
        All<TBomb>().back()->Kind = int16_t(c.Kind);
        G().Score = 2000;
        Tick();
        EXPECT_EQ(G().Score, 2000 - c.Penalty) << c.Kind;
        EXPECT_EQ(G().Lives, 4) << c.Kind;
    }
}

// Each shot takes its gun's damage off the boss's 1000 of energy, until none is left.
TEST_F(BombBossTest, BossEnergyAfterEachShotPerGun) {
    struct TCase {
        int Gun;
        int Damage;
        int ShotsToDown; // 0: never
    } cases[] = {{0, 0, 0}, {1, 100, 10}, {2, 150, 7}, {3, 200, 5}, {4, 300, 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.Gun));
        Ready();
        TBoss& boss = Boss();
        ASSERT_EQ(boss.Hits, 1000);
        G().GunType = int16_t(c.Gun);
        int shots = 0;
        while (!boss.Dead() && shots < 20) {
            auto* shot = new TLaser(G().DXSpriteEngine);
            bool done = true;
            boss.OnCollision(shot, done);
            EXPECT_FALSE(done);
            EXPECT_FALSE(shot->Collidable);
            ++shots;
            EXPECT_EQ(boss.Hits, 1000 - shots * c.Damage) << "after shot " << shots;
        }
        EXPECT_EQ(shots, c.ShotsToDown == 0 ? 20 : c.ShotsToDown);
        EXPECT_EQ(G().BossAlive, c.ShotsToDown == 0);
    }
}

TEST_F(BombBossTest, BossWalksTowardThePaddleAndStopsOverIt) {
    Ready();
    TBoss& boss = Boss();
    TPlayer* paddle = G().Player.Get();
    paddle->X = 300;
    boss.X = 100;
    Tick(200);
    EXPECT_GT(boss.X, 300);
    EXPECT_LT(boss.X, 300 + paddle->Width);
}

TEST_F(BombBossTest, BossBeyondItsRightLimitWalksLeftIn) {
    Ready();
    TBoss& boss = Boss();
    G().Player.Get()->X = 100;
    const int r = 800 - boss.Width - 204;
    boss.X = r + 20;
    Tick();
    EXPECT_EQ(boss.X, r + 18);
}

// With the paddle beyond one of its limits, the boss walks up to that limit and stands there:
// it turns right once its step has taken it to BossLeftLimit or further left, and left once it
// stands at the right wall or past it. One tick from either side of each limit.
TEST_F(BombBossTest, BossTurnsAtItsLimits) {
    static_assert(BossLeftLimit == 10, "the boss turns right at X 10 or less");
    enum TSide { Left, Right };
    const struct {
        TSide Paddle; // where the paddle is: beyond the left limit or the right one
        int From;     // the boss's X before the tick, from its limit on that side
        int To;       // and after it
    } cases[] = {
        {Left, 4, 2},   // two steps out: it walks
        {Left, 3, 1},   // its step ends a pixel right of the limit: it walks
        {Left, 2, 2},   // its step would end on the limit: it stands
        {Left, 1, 1},   // its step would end past the limit: it stands
        {Left, 0, 0},   // on the limit it stands
        {Right, -2, 0}, // its step ends on the limit
        {Right, -1, 1}, // a pixel short of the limit it walks, and ends a pixel past it
        {Right, 0, 0},  // on the limit it stands
        {Right, 1, 1},  // and past it
    };
    Ready();
    TBoss& boss = Boss();
    for (const auto& c : cases) {
        const int limit = c.Paddle == Left ? BossLeftLimit : Field::RightWall(G().W(), boss.Width);
        // Far enough out that the boss never reaches it.
        G().Player.Get()->X = c.Paddle == Left ? -500 : G().W() + 500;
        boss.X = limit + c.From;
        Tick();
        EXPECT_EQ(boss.X, limit + c.To)
            << (c.Paddle == Left ? "left" : "right") << " limit, from " << c.From;
    }
}

TEST_F(BombBossTest, BossDropsOneBombWhenItStepsExactlyOntoThePaddle) {
    for (int distance : {40, 41}) {
        Ready();
        Serve().X = 5000; // a ball in play, out of the way
        G().Balls[1].Get()->DX = 0;
        G().Balls[1].Get()->DY = 0;
        TBoss& boss = Boss();
        TPlayer* paddle = G().Player.Get();
        paddle->X = 300;
        boss.X = 300 - distance;
        Tick(60);
        EXPECT_EQ(All<TBomb>().size(), distance % 2 == 0 ? 1u : 0u) << distance;
    }
}

TEST_F(BombBossTest, NoBombsBeforeTheServe) {
    Ready();
    TBoss& boss = Boss();
    G().Player.Get()->X = 300;
    boss.X = 260;
    Tick(60);
    EXPECT_TRUE(All<TBomb>().empty());
    EXPECT_DOUBLE_EQ(G().BombX, 300 + boss.Width - 70); // the place is still recorded
}

TEST_F(BombBossTest, BossStandsStillWithoutAPaddle) {
    Ready();
    TBoss& boss = Boss();
    boss.X = 100;
    G().RemovePlayer();
    Tick(10);
    EXPECT_EQ(boss.X, 100);
}

} // namespace
