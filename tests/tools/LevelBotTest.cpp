// Every shipped level can be finished: the bot plays each one on a game of its own, from the
// start logo to the last block, within a budget of ticks.
#include "harness/LevelBot.h"

#include "engine/Random.h"
#include "game/Field.h"
#include "game/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The source tree: from the environment when the tests run, else from where this file lies
// (when the test cases are listed at build time).
std::string SourceDir() {
    if (const char* dir = std::getenv("BOUNCERO_SOURCE_DIR"))
        return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The level numbers of the shipped maps, in order.
std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    std::error_code ec;
    const std::filesystem::path maps = std::filesystem::path(SourceDir()) / "data/System/Maps";
    for (const auto& entry : std::filesystem::directory_iterator(maps, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Level", 0) == 0 && name.size() > 9 &&
            name.compare(name.size() - 4, 4, ".txt") == 0)
            levels.push_back(std::atoi(name.substr(5, name.size() - 9).c_str()));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// The shipped level range runs from 1 to the last map, and every level in it has its map.
TEST(ShippedLevels, RangeCoversEveryMap) {
    const std::vector<int> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ(levels[i], int(i) + 1);
    const std::string range =
        ReadText(std::filesystem::path(SourceDir()) / "data/System/Levels/Levels.txt");
    EXPECT_EQ(range, "1\r\n" + std::to_string(levels.back()) + "\r\n");
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, BotFinishesIt) {
    const int level = GetParam();
    const std::filesystem::path data = std::filesystem::path(SourceDir()) / "data/System";
    const std::string map = ReadText(data / ("Maps/Level" + std::to_string(level) + ".txt"));
    const std::string speed = ReadText(data / "BallSpeed/Speed.txt");
    ASSERT_FALSE(map.empty());
    ASSERT_FALSE(speed.empty());

    // The longest shipped level takes the bot about 15,000 ticks.
    const int64_t budget = 60000;
    TLevelRun run = PlayLevel(level, map, speed, budget);
    std::cout << "level " << level << ": " << (run.Finished ? "finished" : "NOT finished") << " in "
              << run.Ticks << " ticks; " << run.BlockCount << " blocks, " << run.BallsLost
              << " balls lost, " << run.LivesLost << " lives lost, " << run.GameOvers
              << " game overs, score " << run.Score << "\n";
    EXPECT_TRUE(run.Boxes.empty()) << run.Boxes.front();
    EXPECT_GT(run.BlockCount, 0);
    EXPECT_TRUE(run.Finished) << "not finished within " << budget << " ticks";
}

INSTANTIATE_TEST_SUITE_P(Maps, ShippedLevel, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// The bot's ticks leave out the drawing; play must go exactly as with the game's whole frame
// tick. A small level near the paddle whose blocks drop a bomb and a fruit, played both ways.
TEST(LevelBot, PlaysAsWithDrawnFrames) {
    std::string map = "11\n";
    for (int r = 0; r < 10; ++r)
        map += "..........\n";
    map += ".4..8..1..\n";
    const std::string speed = "3\r\n5\r\n";
    TLevelRun quick = PlayLevel(3, map, speed, 5000, false);
    TLevelRun drawn = PlayLevel(3, map, speed, 5000, true);
    ASSERT_TRUE(quick.Finished);
    EXPECT_TRUE(drawn.Finished);
    EXPECT_EQ(drawn.Ticks, quick.Ticks);
    EXPECT_EQ(drawn.Score, quick.Score);
    EXPECT_EQ(drawn.LifeEnergy, quick.LifeEnergy);
    EXPECT_EQ(drawn.GunEnergy, quick.GunEnergy);
    EXPECT_EQ(drawn.BallsLost, quick.BallsLost);
    EXPECT_EQ(drawn.BallX, quick.BallX);
    EXPECT_EQ(drawn.BallY, quick.BallY);
    EXPECT_TRUE(quick.Boxes.empty() && drawn.Boxes.empty());
}

// The bot foresees the ball by the game's own rules of motion, so its forecast must follow the
// real ball tick for tick: off the right wall, into a bomb block at the right whose drop pulls
// the ball away from the scoreboard, and down to the paddle. Were the bot to keep rules of its
// own, a rule changed in the game would part the two here.
TEST(LevelBot, ForeseesTheBallTickForTickAsTheGameMovesIt) {
    RandSeed = 0;
    TTempDir dir;
    dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
    dir.WriteMap(1, "1\r\n4444444444\r\n");
    THeadlessGame run(dir.Path(), BuiltGameDir());
    run.Start();
    TGameForm& game = run.Game();
    run.Key(VK::Space);
    for (int i = 0; i < 400 && !(game.Playing && game.BlockCount > 0); ++i)
        run.Tick();
    for (int i = 0; i < 3 && !game.BallInPlay; ++i)
        run.Key(VK::Space);
    TBall* ball = game.Balls[1].Get();
    ASSERT_NE(ball, nullptr);
    // Up and to the right: the wall turns it at the second step, and it meets the last block of
    // the row right of where drops may fall.
    ball->SetMotion({570, 160, game.FastSpeed, -game.FastSpeed});

    TLevelBot bot(run);
    const std::vector<TBallMotion> path = bot.Foresee(400);
    ASSERT_GT(path.size(), 20u);
    EXPECT_EQ(path.front(), ball->Motion());
    bool turnedAtTheWall = false;
    for (size_t t = 1; t < path.size(); ++t) {
        SCOPED_TRACE("tick " + std::to_string(t));
        ASSERT_TRUE(run.Tick());
        ASSERT_TRUE(game.BallInPlay);
        const TBallMotion real = ball->Motion();
        EXPECT_EQ(real.X, path[t].X);
        EXPECT_EQ(real.Y, path[t].Y);
        EXPECT_EQ(real.DX, path[t].DX);
        EXPECT_EQ(real.DY, path[t].DY);
        turnedAtTheWall |= real.X == Field::RightStop(game.SurfaceW(), ball->Width);
    }
    // The flight went through what it was meant to: the wall, the bomb block and its drop.
    EXPECT_TRUE(turnedAtTheWall);
    EXPECT_EQ(game.BrokenCount, 1);
    EXPECT_EQ(game.BombX, Field::DropRightmost(game.W()));
}

} // namespace
