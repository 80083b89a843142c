// Laying out level maps, the level cycle, and saving the best score at a level change.
#include "GameFixture.h"

#include "game/Field.h"
#include "sprites/Boss.h"
#include "sprites/PicNo.h"

namespace {

class LevelsTest : public GameFixture {
protected:
    // A game at its start logo, with level 1's map as given; lays it out directly.
    TGameForm& LayOut(const std::string& map) {
        Dir.WriteMap(1, map);
        TGameForm& game = Make();
        Boxes();
        Run->Program->App.Guard([&] { game.LoadLevel(); });
        return game;
    }
    std::vector<std::tuple<int, int, int>> Layout() {
        std::vector<std::tuple<int, int, int>> cells;
        for (int i = 1; i <= G().BlockCount; ++i) {
            TBlock* b = G().BlockAt(i);
            cells.push_back({b->Kind, int(b->X), int(b->Y)});
        }
        return cells;
    }
};

TEST_F(LevelsTest, ThreeRowMapPlacesElevenBlocksAndServeYFollowsTheLastRow) {
    TGameForm& game = LayOut("3\r\n1.........\r\n..........\r\n9999999999\r\n");
    ASSERT_EQ(game.BlockCount, 11);
    auto cells = Layout();
    EXPECT_EQ(cells[0], std::make_tuple(1, 8, 97));
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(cells[size_t(c + 1)], std::make_tuple(9, c * 58 + 8, 141));
    EXPECT_EQ(game.BlockAt(1)->Hits, 1);
    EXPECT_EQ(game.BlockAt(2)->Hits, 0);
    EXPECT_EQ(game.BlockAt(2)->Z(), Field::PlayLayer);
    EXPECT_DOUBLE_EQ(game.ServeY, 141 + 50);
    EXPECT_TRUE(game.BossAlive);
    EXPECT_EQ(All<TBoss>().size(), 1u);
}

TEST_F(LevelsTest, DigitsRowGivesNineKindsAndTheirHits) {
    TGameForm& game = LayOut("1\n1234567890\n");
    ASSERT_EQ(game.BlockCount, 9);
    const int hits[] = {1, 1, 2, 1, 3, 4, 5, 1, 0};
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(game.BlockAt(k)->Kind, k);
        EXPECT_EQ(game.BlockAt(k)->Hits, hits[k - 1]);
        EXPECT_EQ(game.BlockAt(k)->Image->Name, "Block" + std::to_string(k));
    }
}

TEST_F(LevelsTest, OnlyTheFirstTenCharactersOfARowCount) {
    TGameForm& game = LayOut("1\n..........11\n");
    EXPECT_EQ(game.BlockCount, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(LevelsTest, MapWithoutRowsPlacesNothingButSpawnsABoss) {
    TGameForm& game = LayOut("0\n");
    EXPECT_EQ(game.BlockCount, 0);
    EXPECT_TRUE(game.BossAlive);
    EXPECT_DOUBLE_EQ(game.ServeY, 0);
}

struct TBadMap {
    const char* Name;
    const char* Map;
    std::string Box;
    int Placed;
};

class BadMapTest : public LevelsTest, public ::testing::WithParamInterface<TBadMap> {};

TEST_P(BadMapTest, StopsWithTheErrorAndKeepsTheBlocksPlaced) {
    TGameForm& game = LayOut(GetParam().Map);
    EXPECT_EQ(Boxes(), std::vector<std::string>{GetParam().Box});
    EXPECT_EQ(game.BlockCount, GetParam().Placed);
    EXPECT_FALSE(game.BossAlive); // no boss for a map that failed
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMapTest,
    ::testing::Values(
        TBadMap{"BadFirstLine", "two\n", "'two' is not a valid integer value.", 0},
        TBadMap{"BlankCell", "1\n11 1111111\n", "' ' is not a valid integer value.", 2},
        TBadMap{"ShortRow", "1\n111\n", "'' is not a valid integer value.", 3},
        TBadMap{"MissingRow", "2\n1111111111\n", "'' is not a valid integer value.", 10},
        TBadMap{"Letter", "1\n1a\n", "'a' is not a valid integer value.", 1},
        TBadMap{"TooManyRows", "21\n", "Too many rows in level map Level1.txt (at most 20)", 0},
        TBadMap{"TooManyBlocks",
                "11\n1111111111\n1111111111\n1111111111\n1111111111\n1111111111\n1111111111\n"
                "1111111111\n1111111111\n1111111111\n1111111111\n1.........\n",
                "Too many blocks in level map Level1.txt (at most 100)", 100}),
    [](const auto& info) { return std::string(info.param.Name); });

// A map may hold 20 rows and 100 blocks: maps at the limits are laid out whole (one row or block
// more is refused, BadMapTest).
TEST_F(LevelsTest, MapsAtTheLimitsAreLaidOutWhole) {
    struct TCase {
        const char* Name;
        int Rows;
        std::string Row;
        int Blocks;
    } cases[] = {{"20 rows", 20, "1.........", 20}, {"100 blocks", 10, "1111111111", 100}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string map = std::to_string(c.Rows) + "\r\n";
        for (int r = 0; r < c.Rows; ++r)
            map += c.Row + "\r\n";
        TGameForm& game = LayOut(map);
        EXPECT_TRUE(Boxes().empty());
        ASSERT_EQ(game.BlockCount, c.Blocks);
        ASSERT_TRUE(G().BlockAt(1) && G().BlockAt(game.BlockCount));
        EXPECT_EQ(int(G().BlockAt(game.BlockCount)->Y),
                  int(G().BlockAt(1)->Y) + (c.Rows - 1) * (G().BlockAt(1)->Height + 2));
    }
}

TEST_F(LevelsTest, MissingMapIsFileNotFound) {
    TGameForm& game = Make();
    Boxes();
    game.Level = 7;
    game.EndLevel = 9;
    Run->Program->App.Guard([&] { game.LoadLevel(); });
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File not found."});
}

TEST_F(LevelsTest, CycleReturnsToTheStartLevel) {
    struct TCase {
        int Start, End, From, Next;
    } cases[] = {{1, 2, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 2}};
    for (const TCase& c : cases) {
        Dir.Write("System/Levels/Levels.txt",
                  std::to_string(c.Start) + "\n" + std::to_string(c.End) + "\n");
        TGameForm& game = Make();
        game.Level = c.From;
        game.NextLevel();
        EXPECT_EQ(game.Level, c.Next) << c.Start << ".." << c.End << " from " << c.From;
        EXPECT_EQ(DigitRows[1][0].Get()->Image->Name, "No_" + std::to_string(c.Next));
    }
}

TEST_F(LevelsTest, BestScoreIsSavedOnlyWhenStrictlyBeatenBeforeTheNextMapIsRead) {
    Dir.Write("System/Result/MaxResult.txt", "400\r\n");
    TGameForm& game = Make();
    game.Score = 400;
    game.NextLevel();
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "400\r\n");
    game.Score = 401;
    game.BlockCount = game.BrokenCount = 0;
    std::remove((Dir.Path() + "/System/Maps/Level1.txt").c_str()); // the next map is missing
    Boxes();
    game.Level = 0; // the level change goes to level 1, whose map is gone
    Run->Program->App.Guard([&] { game.NextLevel(); });
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "401\r\n");
    EXPECT_EQ(game.MaxResult, 401);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File not found."});
}

TEST_F(LevelsTest, NegativeRecordIsRewrittenByAScoreOfZero) {
    Dir.Write("System/Result/MaxResult.txt", "-5\r\n");
    TGameForm& game = Make();
    game.NextLevel();
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "0\r\n");
}

TEST_F(LevelsTest, UnsavableBestScoreIsReportedAfterTheTickAndTheLevelStillChanges) {
    TGameForm& game = Make();
    ToReadyToServe();
    Run->Platform.FileSystem.ReadOnly.insert(Dir.Path() + "/System/Result/MaxResult.txt");
    game.Score = 50;
    // Break the level's last block with the ball inside a tick.
    for (int i = 1; i < game.BlockCount; ++i)
        game.BreakBlock(*game.BlockAt(i));
    TBall& ball = Serve();
    TBlock* last = game.BlockAt(game.BlockCount);
    ball.X = last->X + 5;
    ball.Y = last->Y + 23;
    ball.DX = 0;
    ball.DY = -5;
    Boxes();
    Tick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File access denied."});
    EXPECT_EQ(game.Level, 2);
    EXPECT_EQ(game.MaxResult, game.Score);
    EXPECT_EQ(game.BlockCount, 1); // level 2's one block
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "0\r\n");
    EXPECT_EQ(Run->Platform.Presented > 0, true);
}

TEST_F(LevelsTest, LevelChangePutsThePaddleBackInTheMiddleAtZ30) {
    TGameForm& game = Make();
    ToReadyToServe();
    TPlayer* paddle = game.Player.Get();
    paddle->X = 20;
    paddle->Image = &game.DXImageList.Find("Player3");
    game.BlockCount = game.BrokenCount = 0;
    for (TBlock* b : Alive<TBlock>())
        b->MarkDead();
    Tick();
    game.NextLevel();
    EXPECT_EQ(paddle->Image->Name, "Player1");
    EXPECT_EQ(int(paddle->X), (800 - paddle->Width - 200) / 2);
    EXPECT_EQ(int(paddle->Y), Field::PaddleY(game.H()));
    EXPECT_EQ(paddle->Z(), Field::PanelLayer);
}

} // namespace
