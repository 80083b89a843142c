// Failures that must not leave the game stuck or repeating: a bad map, a record file that cannot
// be written, two layouts on the field.
#include "GameFixture.h"

#include "sprites/GameOver.h"
#include "sprites/StartLogo.h"

namespace {

class FailurePathsTest : public GameFixture {
protected:
    // Runs ticks and gathers every error box they show.
    std::vector<std::string> TicksWithBoxes(int n) {
        std::vector<std::string> boxes;
        for (int i = 0; i < n; ++i) {
            Tick();
            for (const std::string& b : Boxes())
                boxes.push_back(b);
        }
        return boxes;
    }
};

TEST_F(FailurePathsTest, BadMapGivesOneErrorBoxAndPlayGoesOnWithTheBlocksPlaced) {
    Dir.WriteMap(1, "2\r\n1111111111\r\n11x1111111\r\n");
    Make();
    Key(VK::Space);
    std::vector<std::string> boxes = TicksWithBoxes(400);
    EXPECT_EQ(boxes, std::vector<std::string>{"'x' is not a valid integer value."});
    EXPECT_TRUE(Alive<TLogo>().empty()); // the logo that marked itself dead never moved again
    EXPECT_EQ(G().BlockCount, 12);       // the blocks before the bad cell, laid out once
    EXPECT_TRUE(G().Playing);
    EXPECT_FALSE(G().LogoLeaving);
    // The frame keeps being drawn and keys still act.
    const int flips = Run->Platform.Presented;
    Tick();
    EXPECT_EQ(Run->Platform.Presented, flips + 1);
    Key(VK::Space);
    Key(VK::Space);
    EXPECT_TRUE(G().BallInPlay);
    Key(VK::Escape);
    EXPECT_TRUE(Run->ShutDown());
}

TEST_F(FailurePathsTest, BadMapAfterAGameOverStillStartsTheNextGame) {
    Make();
    ToReadyToServe();
    Dir.WriteMap(1, "1\r\n11 \r\n");
    G().Lives = 1;
    G().BallLost();
    Key(VK::Space);
    std::vector<std::string> boxes = TicksWithBoxes(400);
    EXPECT_EQ(boxes, std::vector<std::string>{"' ' is not a valid integer value."});
    EXPECT_TRUE(Alive<TGameOver>().empty());
    EXPECT_TRUE(G().Playing);
    EXPECT_TRUE(G().PlayerReady);
    EXPECT_EQ(Alive<TPlayer>().size(), 1u); // the paddle was made despite the failure
    EXPECT_EQ(G().BlockCount, 2);
    EXPECT_EQ(G().LifeEnergy, 1000); // the ships and energies were reset
}

TEST_F(FailurePathsTest, PanelExitKeepsALayoutThatStandsInsteadOfLayingOutAgain) {
    Make();
    // A layout stands already (as after the options dialog while the logo is up).
    G().LoadLevel();
    ASSERT_EQ(G().BlockCount, 10);
    Key(VK::Space);
    for (int i = 0; i < 400 && !G().Playing; ++i)
        Tick();
    EXPECT_EQ(G().BlockCount, 10);
    EXPECT_EQ(Alive<TBlock>().size(), 10u);
}

TEST_F(FailurePathsTest, TwoGameOverPanelsGiveOneLayout) {
    Make();
    ToReadyToServe();
    G().RemoveBlocks();
    G().BlockCount = G().BrokenCount = 0;
    G().GameOverShown = true;
    G().ShowGameOver();
    G().ShowGameOver();
    Tick(5);
    Key(VK::Space); // both panels rise
    for (int i = 0; i < 400 && !Alive<TGameOver>().empty(); ++i)
        Tick();
    EXPECT_EQ(G().BlockCount, 10);
    EXPECT_EQ(Alive<TBlock>().size(), 10u);
    EXPECT_EQ(Alive<TPlayer>().size(), 1u);
}

} // namespace
