// The frame tick: its order, the status bars to the pixel, errors inside a tick, and pausing.
#include "GameFixture.h"

#include "engine/Application.h"
#include "engine/Errors.h"

namespace {

struct TBarCase {
    int32_t Gun, Life;
    int GunLength;
    TRGB GunColour;
    int LifeLength;
    TRGB LifeColour;
};

const TRGB Lime = RGB(0, 255, 0), Olive = RGB(128, 128, 0), Red = RGB(255, 0, 0);

class BarTest : public GameFixture, public ::testing::WithParamInterface<TBarCase> {};

// Checks one bar: its colour over its length, nothing of that colour just outside it.
void ExpectBar(GameFixture& f, std::function<TRGB(int, int)> pixel, int length, TRGB colour,
               int top) {
    const TRGB shown = From565(To565(colour));
    const int right = 800 - 18;
    if (length == 0) {
        for (TRGB c : {Lime, Olive, Red})
            EXPECT_NE(pixel(right - 1, top + 5), From565(To565(c)));
        return;
    }
    EXPECT_EQ(pixel(right - 1, top), shown);
    EXPECT_EQ(pixel(right - 1, top + 9), shown);
    EXPECT_EQ(pixel(right - length, top + 5), shown);
    EXPECT_NE(pixel(right - length - 1, top + 5), shown);
    EXPECT_NE(pixel(right, top + 5), shown);
    EXPECT_NE(pixel(right - 1, top + 10), shown);
    EXPECT_NE(pixel(right - 1, top - 1), shown);
    (void)f;
}

TEST_P(BarTest, LengthAndColourFollowTheEnergy) {
    const TBarCase& c = GetParam();
    Make();
    ToReadyToServe();
    G().GunEnergy = c.Gun;
    G().LifeEnergy = c.Life;
    Tick();
    auto pixel = [this](int x, int y) { return Pixel(x, y); };
    ExpectBar(*this, pixel, c.GunLength, c.GunColour, 385);
    ExpectBar(*this, pixel, c.LifeLength, c.LifeColour, 451);
}

INSTANTIATE_TEST_SUITE_P(Table, BarTest,
                         ::testing::Values(TBarCase{1000, 1000, 0, 0, 0, 0},
                                           TBarCase{869, 884, 1, Lime, 1, Lime},
                                           TBarCase{624, 639, 50, Olive, 50, Olive},
                                           TBarCase{625, 640, 49, Lime, 49, Lime},
                                           TBarCase{274, 289, 120, Red, 120, Red},
                                           TBarCase{275, 290, 119, Olive, 119, Olive},
                                           TBarCase{100, 700, 153, Red, 37, Lime},
                                           TBarCase{109, 124, 153, Red, 153, Red},
                                           TBarCase{-2, -30, 153, Red, 153, Red}));

TEST_F(GameFixture, WithoutPlayNoBarsButSpritesMoveAndTheFrameFlips) {
    Make();
    G().GunType = 3;
    G().GunEnergy = 0; // would draw a full red bar and take the gun while playing
    const int flips = Run->Platform.Presented;
    Key(VK::Space); // the logo starts rising: it moves while Playing is false
    TImageSprite* logo = All<TImageSprite>()[0];
    for (TImageSprite* s : All<TImageSprite>())
        if (std::string(s->ClassName()) == "TLogo")
            logo = s;
    const double y = logo->Y;
    Tick();
    EXPECT_EQ(logo->Y, y - 4);
    EXPECT_EQ(Run->Platform.Presented, flips + 1);
    EXPECT_FALSE(G().Playing);
    EXPECT_NE(Pixel(781, 390), From565(To565(Red)));
    EXPECT_EQ(G().GunType, 3);
}

TEST_F(GameFixture, EmptyGunEnergyTakesTheGunWhilePlaying) {
    Make();
    ToReadyToServe();
    G().GunType = 2;
    G().GunEnergy = 0;
    Tick();
    EXPECT_EQ(G().GunType, 0);
}

// A sprite that fails in its move handler.
class TFailing : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
    void OnMove(int) override { throw ERuntimeError("Something broke"); }
};

// A sprite that marks itself dead in its move and counts its moves.
class TQuitter : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
    int Moves = 0;
    void OnMove(int) override {
        ++Moves;
        MarkDead();
    }
};

TEST_F(GameFixture, ErrorInATickEndsItShowsOneBoxAndTheNextTickRuns) {
    Make();
    Boxes();
    auto* quitter = new TQuitter(G().DXSpriteEngine);
    TSpriteRef<TQuitter> quitterRef(quitter);
    auto* failing = new TFailing(G().DXSpriteEngine);
    const int flips = Run->Platform.Presented;
    Tick();
    EXPECT_EQ(Run->Platform.Presented, flips); // no flip
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Something broke."});
    EXPECT_EQ(Run->Platform.BoxCaptions.back(), "Bouncero");
    // The sprite that marked itself dead was swept even though the tick failed.
    EXPECT_FALSE(quitterRef);
    failing->MarkDead(); // still moves once more in its turn, and is then swept
    Tick();
    EXPECT_EQ(Run->Platform.Presented, flips);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Something broke."});
    Tick();
    EXPECT_EQ(Run->Platform.Presented, flips + 1);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(GameFixture, ErrorInAKeyEventShowsABoxAndTheGameGoesOn) {
    Make();
    Boxes();
    auto saved = Run->Program->App.OnKeyDown;
    Run->Program->App.OnKeyDown = [](int, bool) { throw ERuntimeError("Image 'X' not found"); };
    Key(VK::Space);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Image 'X' not found."});
    Run->Program->App.OnKeyDown = saved;
    Key(VK::Space);
    EXPECT_TRUE(G().LogoLeaving);
}

TEST_F(GameFixture, PauseSurvivesLosingAndRegainingFocus) {
    Make();
    Key(VK::Menu); // Alt: pause
    EXPECT_FALSE(Run->Tick());
    Run->SetActive(false);
    EXPECT_FALSE(Run->Tick());
    Run->SetActive(true);
    EXPECT_FALSE(Run->Tick()); // still paused
    Key(VK::Menu);
    EXPECT_TRUE(Run->Tick());
}

TEST_F(GameFixture, InactiveProgramDoesNotTickAndReadsNoInput) {
    Make();
    ToReadyToServe();
    TPlayer* paddle = G().Player.Get();
    ASSERT_NE(paddle, nullptr);
    const double x = paddle->X;
    Run->SetActive(false);
    Run->Press(isLeft);
    EXPECT_FALSE(Run->Tick());
    Run->SetActive(true);
    EXPECT_TRUE(Run->Tick());
    EXPECT_EQ(paddle->X, x - G().GameSpeed);
}

TEST(Timer, FirstLagAfterResumingIsSmallNotThePause) {
    TDXTimer timer;
    std::vector<int> lags;
    timer.OnTimer = [&](int lag) { lags.push_back(lag); };
    timer.Idle(1000, true);
    timer.Idle(1016, true);
    timer.Idle(1016, true); // at least 1
    timer.SetEnabled(false, 1020);
    EXPECT_FALSE(timer.Idle(5000, true));
    timer.SetEnabled(false, 5000); // disabling twice is harmless
    timer.SetEnabled(true, 9000);
    timer.Idle(9003, true);
    EXPECT_FALSE(timer.Idle(9010, false)); // inactive: no tick
    timer.Restart(20000);                  // back in front
    timer.Idle(20002, true);
    EXPECT_EQ(lags, (std::vector<int>{1, 16, 1, 3, 2}));
}

} // namespace
