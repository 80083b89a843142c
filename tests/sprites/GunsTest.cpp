// Firing, shots, gun pickups.
#include "GameFixture.h"

#include "sprites/Bomb.h"
#include "sprites/Boss.h"
#include "sprites/Guns.h"
#include "sprites/Laser.h"

namespace {

class GunsTest : public GameFixture {
protected:
    TPlayer& Ready() {
        Make();
        ToReadyToServe();
        for (TBoss* boss : Alive<TBoss>())
            boss->MarkDead();
        G().BossAlive = true; // no new boss at level changes
        Tick();
        return *G().Player.Get();
    }
};

TEST_F(GunsTest, NewPaddleFiresOnceItsHeldTimeReaches150) {
    TPlayer& paddle = Ready();
    Run->TakeSounds();
    Run->Press(isButton3);
    int ticks = 0;
    while (All<TLaser>().empty() && ticks < 100) {
        Tick(1, 16);
        ++ticks;
    }
    // 16 ms a tick: the clock reaches 160 after ten ticks, the volley comes on the eleventh.
    EXPECT_EQ(ticks, 11);
    auto shots = All<TLaser>();
    ASSERT_EQ(shots.size(), 2u); // gun 4: two shots, the left one first
    EXPECT_EQ(shots[0]->X, paddle.X + 6);
    EXPECT_EQ(shots[1]->X, paddle.X + 132);
    EXPECT_EQ(shots[0]->Y, paddle.Y - 24);
    EXPECT_EQ(shots[0]->DY, -8);
    EXPECT_EQ(shots[0]->Z(), -2);
    EXPECT_TRUE(shots[0]->PixelTest);
    EXPECT_EQ(G().GunEnergy, 985);
    EXPECT_EQ(paddle.LastShot, 161);
    EXPECT_EQ(paddle.FireClock, 161 + 16);
    EXPECT_EQ(Run->TakeSounds(), std::vector<std::string>{"DXGunWave/Shoot004"});
}

// The fire button must be held 150 ms since the last volley: a tick that finds 149 fires
// nothing, one that finds 150 fires. The clock counts each tick's lag after its fire check.
TEST_F(GunsTest, FiresOnceTheHeldTimeIsExactly150) {
    struct TCase {
        int Lag;
        bool Fires;
    } cases[] = {{149, false}, {150, true}, {151, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("held " + std::to_string(c.Lag) + " ms");
        TPlayer& paddle = Ready();
        ASSERT_EQ(paddle.FireClock, paddle.LastShot);
        Run->Press(isButton3);
        Tick(1, c.Lag);
        EXPECT_TRUE(All<TLaser>().empty());
        EXPECT_EQ(paddle.FireClock - paddle.LastShot, c.Lag);
        Tick(1, 1);
        EXPECT_EQ(!All<TLaser>().empty(), c.Fires);
    }
}

TEST_F(GunsTest, GunTable) {
    struct TCase {
        int Gun;
        const char* Image;
        int OffsetX, OffsetY, DY, Cost;
        bool PixelTest;
    } cases[] = {{1, "Gun001", 68, -32, -6, 5, true},
                 {2, "Gun002", 68, -42, -10, 10, false},
                 {3, "Gun003", 60, -70, -12, 20, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Image);
        TPlayer& paddle = Ready();
        G().GunType = int16_t(c.Gun);
        paddle.FireClock = 150;
        paddle.Fire();
        auto shots = All<TLaser>();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]->Image->Name, c.Image);
        EXPECT_EQ(shots[0]->X, paddle.X + c.OffsetX);
        EXPECT_EQ(shots[0]->Y, paddle.Y + c.OffsetY);
        EXPECT_EQ(shots[0]->DY, c.DY);
        EXPECT_EQ(shots[0]->PixelTest, c.PixelTest);
        EXPECT_EQ(shots[0]->FrameCount, 4);
        EXPECT_EQ(G().GunEnergy, 1000 - c.Cost);
    }
}

TEST_F(GunsTest, FireWithoutAGunFiresNothingButCatchesUp) {
    TPlayer& paddle = Ready();
    G().GunType = 0;
    paddle.FireClock = 400;
    paddle.Fire();
    EXPECT_TRUE(All<TLaser>().empty());
    EXPECT_EQ(paddle.LastShot, 401);
    EXPECT_EQ(G().GunEnergy, 1000);
}

TEST_F(GunsTest, GunThreeWithSevenEnergyGoesNegativeAndLosesTheGunThatTick) {
    TPlayer& paddle = Ready();
    G().GunType = 3;
    G().GunEnergy = 7;
    paddle.FireClock = 150;
    Run->Press(isButton3);
    Tick();
    EXPECT_EQ(G().GunEnergy, -13);
    EXPECT_EQ(G().GunType, 0);
}

TEST_F(GunsTest, GunThreeShotWearsABlockDownTickByTickAndFinishesTheLevel) {
    Dir.WriteMap(1, "1\r\n6.........\r\n"); // one block of four hits
    TPlayer& paddle = Ready();
    (void)paddle;
    G().GunType = 3;
    TBlock* block = G().BlockAt(1);
    auto* shot = new TLaser(G().DXSpriteEngine);
    shot->SetImage(G().DXImageList.Find("Gun003"));
    shot->PixelTest = false;
    shot->X = block->X + 10;
    shot->Y = block->Y + 20 - 3; // overlaps the block for many ticks on its way up
    shot->DY = -1;
    std::vector<int> hits;
    for (int i = 0; i < 6 && G().Level == 1; ++i) {
        Tick();
        if (G().Level == 1)
            hits.push_back(block->Hits);
    }
    EXPECT_EQ(hits, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(G().Level, 2); // the fourth hit broke it and started the next level
    EXPECT_EQ(G().BrokenCount, 0);
    EXPECT_EQ(G().BlockCount, 1);
}

TEST_F(GunsTest, ShotTouchingTwoBombsBlowsUpBothAndRisesOn) {
    Ready();
    G().BombX = 300;
    G().BombY = 300;
    G().DropBomb();
    G().BombX = 310;
    G().DropBomb();
    auto* shot = new TLaser(G().DXSpriteEngine);
    shot->SetImage(G().DXImageList.Find("Gun002"));
    shot->X = 330;
    shot->Y = 330;
    shot->DY = -10;
    const int32_t score = G().Score;
    Tick();
    for (TBomb* bomb : All<TBomb>()) {
        EXPECT_FALSE(bomb->Collidable);
        EXPECT_EQ(bomb->Image->Name, "Explosion02");
    }
    EXPECT_EQ(G().Score, score + 100);
    EXPECT_EQ(shot->Y, 320);
    EXPECT_FALSE(shot->Dead());
}

TEST_F(GunsTest, ShotLeavesAtTheTop) {
    Ready();
    auto* shot = new TLaser(G().DXSpriteEngine);
    TSpriteRef<TLaser> ref(shot);
    shot->Y = 4;
    shot->DY = -6;
    Tick();
    EXPECT_EQ(shot->Y, -2);
    Tick();
    EXPECT_FALSE(ref);
}

TEST_F(GunsTest, PickupsByKindAndTheirCatch) {
    struct TCase {
        int DropKind;
        const char* Image;
        int Width;
        int16_t GunAfter;
    } cases[] = {{0, "GT001", 36, 0},
                 {1, "GT001", 36, 1},
                 {2, "GT002", 40, 2},
                 {3, "GT003", 40, 3},
                 {4, "GT004", 40, 4}};
    for (const TCase& c : cases) {
        SCOPED_TRACE("drop kind " + std::to_string(c.DropKind));
        TPlayer& paddle = Ready();
        G().DropKind = c.DropKind;
        G().DropX = paddle.X + 40;
        G().DropY = paddle.Y - 21;
        G().DropGun();
        TGuns* pickup = All<TGuns>().back();
        EXPECT_EQ(pickup->Image->Name, c.Image);
        EXPECT_EQ(pickup->Width, c.Width);
        EXPECT_EQ(pickup->Z(), 9);
        const int32_t energy = G().GunEnergy;
        Tick(); // falls 2 and touches the paddle
        EXPECT_TRUE(Alive<TGuns>().empty());
        EXPECT_EQ(G().GunType, c.GunAfter);
        EXPECT_EQ(G().GunEnergy, energy);
    }
}

TEST_F(GunsTest, PickupCaughtWithNoEnergyGivesNoLastingGun) {
    TPlayer& paddle = Ready();
    G().GunEnergy = 0;
    G().GunType = 0;
    G().DropKind = 3;
    G().DropX = paddle.X + 40;
    G().DropY = paddle.Y - 21;
    G().DropGun();
    Tick();
    EXPECT_EQ(G().GunType, 0);
}

} // namespace
