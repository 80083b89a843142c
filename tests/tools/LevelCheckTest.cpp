// The level checker run as players run it: maps written into a temporary folder, the program's
// report and exit status read back.
#include "game/Game.h"
#include "harness/HeadlessGame.h"
#include "harness/LevelProof.h"
#include "sprites/Block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/wait.h>

namespace {

struct TRun {
    int Status = -1;
    std::string Output;
};

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string CheckerPath() {
    return BuiltGameDir() + "/bouncero-levelcheck";
}

// Runs the checker over the paths and collects everything it prints.
TRun RunChecker(const std::vector<std::string>& paths) {
    std::string command = Quoted(CheckerPath());
    for (const std::string& path : paths)
        command += " " + Quoted(path);
    command += " 2>&1";
    TRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.Output.append(buffer.data(), n);
    int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadFileText(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::string();
    std::string text;
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0)
        text.append(buffer.data(), n);
    std::fclose(file);
    return text;
}

// A map of the given rows, with its row count on line 1.
std::string Map(const std::vector<std::string>& rows) {
    std::string text = std::to_string(rows.size()) + "\r\n";
    for (const std::string& row : rows)
        text += row + "\r\n";
    return text;
}

// Rows of dots, then one row holding a single plain block.
std::vector<std::string> BlockInRow(int row, int trailingEmptyRows = 0) {
    std::vector<std::string> rows(size_t(row - 1), "..........");
    rows.push_back("....1.....");
    rows.insert(rows.end(), size_t(trailingEmptyRows), "..........");
    return rows;
}

class LevelCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(CheckerPath()))
            << "the level checker is not built at " << CheckerPath();
    }
    TTempDir Dir;
    std::string Path(const std::string& name) const { return Dir.Path() + "/" + name; }
};

TEST_F(LevelCheck, GoodMapReportsRowsKindsScoreAndPasses) {
    // Kinds 1 to 9 once each and a 0 (empty), then a second glass block in the last row.
    Dir.Write("Level1.txt", Map({"1234567890", "..........", "9........."}));
    TRun run = RunChecker({Path("Level1.txt")});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("3 rows, 10 blocks"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("1: 1  2: 1  3: 1  4: 1  5: 1  6: 1  7: 1  8: 1  9: 2"),
              std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("score available: 340"), std::string::npos) << run.Output;
    // 1+1+2+1+3+4+5+1 hits, and one each for the two glass blocks.
    EXPECT_NE(run.Output.find("hits to clear: 20"), std::string::npos) << run.Output;
    // Row 3 lies at 75 + 22 * 3 = 141; served 30 below, plus 20 for that row.
    EXPECT_NE(run.Output.find("balls served at y = 191"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("  OK\n"), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("NOT OK"), std::string::npos) << run.Output;
}

// A map the checker must refuse, and a piece of the report that says why.
struct TBadMap {
    const char* Name;
    std::string Content;
    std::string Expected;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const TBadMap& bad, std::ostream* os) {
    *os << bad.Name;
}

class LevelCheckBad : public LevelCheck, public ::testing::WithParamInterface<TBadMap> {};

TEST_P(LevelCheckBad, ReportsTheFaultAndFails) {
    const TBadMap& bad = GetParam();
    Dir.Write("Level5.txt", bad.Content);
    TRun run = RunChecker({Path("Level5.txt")});
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find(bad.Expected), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("NOT OK"), std::string::npos) << run.Output;
}

std::string Rows(int count, const std::string& row) {
    return Map(std::vector<std::string>(size_t(count), row));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, LevelCheckBad,
    ::testing::Values(
        TBadMap{"LetterCell", Map({"11x1111111"}),
                "error: 'x' is not a valid integer value (row 1, line 2)"},
        TBadMap{"BlankCell", Map({"1111111111", "11 1111111"}),
                "error: ' ' is not a valid integer value (row 2, line 3)"},
        TBadMap{"ShortRow", Map({"11111"}), "error: '' is not a valid integer value (row 1"},
        TBadMap{"MissingRow", "2\n1111111111\n", "error: '' is not a valid integer value (row 2"},
        TBadMap{"BadRowCount", "three\n1111111111\n",
                "error: 'three' is not a valid integer value (line 1)"},
        TBadMap{"TooManyRows", Rows(21, ".........."),
                "error: Too many rows in level map Level5.txt (at most 20)"},
        TBadMap{"TooManyBlocks", Rows(11, "1111111111"),
                "error: Too many blocks in level map Level5.txt (at most 100) (row 11"},
        // Row 14 lies at 75 + 22 * 14 = 383 and reaches 403.
        TBadMap{"BlockTooLow", Map(BlockInRow(14)),
                "refused: the block in row 14, column 5 reaches down to y = 403, below 400"},
        // Row 11 at 317: served at 347, plus 20 for it and each of the five empty rows.
        TBadMap{"ServeTooLow", Map(BlockInRow(11, 5)), "refused: balls are served at y = 467"},
        TBadMap{"NoBlocks", Rows(3, ".........."), "refused: the map holds no block"},
        TBadMap{"NoRows", "0\n", "refused: the map holds no block"}),
    [](const ::testing::TestParamInfo<TBadMap>& info) { return std::string(info.param.Name); });

TEST_F(LevelCheck, LimitsThemselvesPass) {
    // The lowest row a block may stand in, the most blocks, and trailing rows that still leave
    // the serve high enough.
    Dir.Write("Level1.txt", Map(BlockInRow(13)));
    Dir.Write("Level2.txt", Rows(10, "1111111111"));
    Dir.Write("Level3.txt", Map(BlockInRow(11, 3)));
    TRun run = RunChecker({Path("Level1.txt"), Path("Level2.txt"), Path("Level3.txt")});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("10 rows, 100 blocks"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("balls served at y = 427"), std::string::npos) << run.Output;
}

// The checker lays a map out with the game's own layout: the serve height it reports is the one
// the game sets when it lays out the same map, and a block it finds too low reaches down as far
// as the game's block does. Were the checker to keep a layout of its own, a change to the game's
// would part the two here.
TEST_F(LevelCheck, LayoutIsTheGames) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Rows;
    } cases[] = {
        {"one row", {"1........."}},
        {"empty rows after the block", BlockInRow(3, 4)},
        {"empty rows before the block", BlockInRow(9)},
        {"a block too low", BlockInRow(15)},
        {"every kind, the last row partly filled", {"123456789.", "..........", ".9.......5"}},
        {"stopped by a bad cell", {"1111111111", "11x1111111"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string map = Map(c.Rows);
        Dir.Write("Level1.txt", map);
        const TRun run = RunChecker({Path("Level1.txt")});

        TTempDir folder;
        folder.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
        folder.WriteMap(1, map);
        THeadlessGame game(folder.Path(), BuiltGameDir());
        game.Start();
        game.Program->App.Guard([&] { game.Game().LoadLevel(); });
        const TGameForm& form = game.Game();
        ASSERT_GT(form.BlockCount, 0);
        EXPECT_NE(
            run.Output.find("balls served at y = " + std::to_string(int64_t(form.ServeY)) + "\n"),
            std::string::npos)
            << run.Output;
        int lowest = 0;
        for (int i = 1; i <= form.BlockCount; ++i)
            lowest = std::max(lowest, form.BlockAt(i)->Bottom());
        const bool refused = run.Output.find("reaches down to y = " + std::to_string(lowest) +
                                             ",") != std::string::npos;
        EXPECT_EQ(refused, lowest > 400) << run.Output;
    }
}

// A map holds at most 20 rows: 20 are read, 21 refused.
TEST_F(LevelCheck, TwentyRowsAreReadAndTwentyOneAreNot) {
    for (int rows : {20, 21}) {
        SCOPED_TRACE(std::to_string(rows) + " rows");
        Dir.Write("Level1.txt", Map(BlockInRow(rows)));
        const TRun run = RunChecker({Path("Level1.txt")});
        EXPECT_EQ(run.Output.find("Too many rows") == std::string::npos, rows == 20) << run.Output;
        EXPECT_EQ(run.Output.find(std::to_string(rows) + " rows, 1 block") != std::string::npos,
                  rows == 20)
            << run.Output;
    }
}

TEST_F(LevelCheck, MissingFileGivesTheGamesError) {
    TRun run = RunChecker({Path("Level9.txt")});
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("error: File not found"), std::string::npos) << run.Output;
}

TEST_F(LevelCheck, OneBadMapAmongGoodOnesFailsTheRun) {
    Dir.Write("Level1.txt", Map({"1111111111"}));
    Dir.Write("Level2.txt", Map({"111111111?"}));
    TRun run = RunChecker({Path("Level1.txt"), Path("Level2.txt")});
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("2 maps checked, 1 not OK"), std::string::npos) << run.Output;
}

TEST_F(LevelCheck, LongRowsAreNotedButPass) {
    Dir.Write("Level1.txt", Map({"1111111111xyz"}));
    TRun run = RunChecker({Path("Level1.txt")});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("note: row 1 has 13 characters; only the first 10 are read"),
              std::string::npos)
        << run.Output;
}

TEST_F(LevelCheck, FolderIsCheckedInLevelOrder) {
    for (int level : {10, 2, 1})
        Dir.WriteMap(level, Map({"1111111111"}));
    Dir.Write("System/Maps/Notes.txt", "not a map");
    TRun run = RunChecker({Path("System/Maps")});
    size_t first = run.Output.find("Level1.txt"), second = run.Output.find("Level2.txt"),
           tenth = run.Output.find("Level10.txt");
    ASSERT_NE(tenth, std::string::npos) << run.Output;
    EXPECT_LT(first, second);
    EXPECT_LT(second, tenth);
    EXPECT_EQ(run.Output.find("Notes.txt"), std::string::npos) << run.Output;
    // Levels 3 to 9 are missing: the game's level cycle would stop at level 3.
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("no map for level 3 (Level3.txt: File not found)"), std::string::npos)
        << run.Output;
    EXPECT_NE(run.Output.find("no map for level 9 "), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("no map for level 10 "), std::string::npos) << run.Output;
}

// --prove lets the bot play each map: the figures are those of the proof itself, played at the
// game's own ball speeds; a level not finished within the budget fails the run.
TEST_F(LevelCheck, ProveGivesTheFiguresOfTheProof) {
    const std::string speed = ReadFileText(BuiltGameDir() + "/System/BallSpeed/Speed.txt");
    ASSERT_FALSE(speed.empty());
    struct TCase {
        const char* Name;
        std::string Content;
        int64_t Budget;
        int Status;
    };
    const TCase cases[] = {
        {"Finishable", Map(BlockInRow(3)), ProofTickBudget, 0},
        // Armour and gold take 8 hits each: no bot clears twenty of them in 400 ticks.
        {"OutOfTicks", Map({"5757575757", "7575757575"}), 400, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Dir.Write("Level2.txt", c.Content);
        TRun run = RunChecker({"--prove", "--ticks", std::to_string(c.Budget), Path("Level2.txt")});
        const TProof proof = ProveMap(c.Content, speed, BuiltGameDir(), c.Budget);
        EXPECT_EQ(proof.Outcome, c.Status == 0 ? TProof::Finished : TProof::NotFinished);
        EXPECT_EQ(run.Status, c.Status) << run.Output;
        EXPECT_NE(run.Output.find("  proof: " + ProofText(proof) + "\n"), std::string::npos)
            << run.Output;
    }
    // A map the game cannot read is not played; a budget that is no number is refused.
    Dir.Write("Level3.txt", Map({"11x1111111"}));
    TRun bad = RunChecker({"--prove", Path("Level3.txt")});
    EXPECT_EQ(bad.Status, 1) << bad.Output;
    EXPECT_NE(bad.Output.find("proof: not played, the game cannot read this map"),
              std::string::npos)
        << bad.Output;
    EXPECT_EQ(RunChecker({"--prove", "--ticks", "lots", Path("Level3.txt")}).Status, 2);
}

TEST_F(LevelCheck, ShippedLevelsAllPass) {
    const char* source = std::getenv("BOUNCERO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string maps = std::string(source) + "/data/System/Maps";
    TRun run = RunChecker({maps});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(run.Output.find("NOT OK"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("Level30.txt"), std::string::npos) << run.Output;
}

} // namespace
