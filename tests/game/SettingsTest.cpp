// Reading the settings and best score at start-up, and writing the best score.
#include "GameFixture.h"

namespace {

struct TSettingsCase {
    const char* Name;
    const char* Speed;
    const char* Levels;
    const char* Record;
    std::vector<std::string> Boxes;
    int32_t Slow, Fast, Start, End, Best;
};

class SettingsTest : public GameFixture, public ::testing::WithParamInterface<TSettingsCase> {};

TEST_P(SettingsTest, ReadsEachLineAndStopsAtTheFirstFailure) {
    const TSettingsCase& c = GetParam();
    Dir.WriteSettings(c.Speed, c.Levels, c.Record);
    TGameForm& game = Make();
    EXPECT_EQ(Boxes(), c.Boxes);
    EXPECT_EQ(game.SlowSpeed, c.Slow);
    EXPECT_EQ(game.FastSpeed, c.Fast);
    EXPECT_EQ(game.StartLevel, c.Start);
    EXPECT_EQ(game.EndLevel, c.End);
    EXPECT_EQ(game.MaxResult, c.Best);
    if (c.Boxes.empty()) {
        EXPECT_EQ(game.Level, c.Start);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTest,
    ::testing::Values(
        TSettingsCase{"LeadingBlank", " 12\r\n7\r\n", "1\r\n2\r\n", "0\r\n", {}, 12, 7, 1, 2, 0},
        TSettingsCase{"TrailingBlank",
                      "12 \r\n7\r\n",
                      "1\r\n2\r\n",
                      "0\r\n",
                      {"'12 ' is not a valid integer value."},
                      0,
                      0,
                      0,
                      0,
                      0},
        TSettingsCase{"OneLine",
                      "12\r\n",
                      "1\r\n2\r\n",
                      "0\r\n",
                      {"'' is not a valid integer value."},
                      12,
                      0,
                      0,
                      0,
                      0},
        TSettingsCase{"StartAboveEnd", "3\n5\n", "3\n1\n", "-5\n", {}, 3, 5, 3, 1, -5},
        TSettingsCase{"EmptyRecord",
                      "3\n5\n",
                      "1\n2\n",
                      "",
                      {"'' is not a valid integer value."},
                      3,
                      5,
                      1,
                      2,
                      0},
        TSettingsCase{"ExtraLines", "3\n5\nrubbish\n", "1\n2\n3\n", "9\nx\n", {}, 3, 5, 1, 2, 9},
        TSettingsCase{"Hexadecimal", "$A\n0x10\n", "1\n2\n", "0\n", {}, 10, 16, 1, 2, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameFixture, MissingSettingsFileStopsLoadingWithFileNotFound) {
    Dir.Write("System/Levels/Levels.txt", "");
    std::remove((Dir.Path() + "/System/Levels/Levels.txt").c_str());
    TGameForm& game = Make();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File not found."});
    EXPECT_EQ(game.SlowSpeed, 3);
    EXPECT_EQ(game.FastSpeed, 5);
    EXPECT_EQ(game.StartLevel, 0);
    // The rest of the loading did not run: no frame was built.
    EXPECT_EQ(game.DXSpriteEngine.Count(), 45);
}

TEST_F(GameFixture, StartedFromAnotherFolderStopsAtTheFirstPicture) {
    TTempDir elsewhere;
    Run = std::make_unique<THeadlessGame>(Dir.Path(), elsewhere.Path());
    Run->Start();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot open file Pictures/Player/Player1.bmp."});
    EXPECT_EQ(G().SlowSpeed, 3); // the settings come from the program's folder
    EXPECT_EQ(G().MaxResult, 0);
    // The program stays up: keys and ticks work on empty pictures, and Esc quits.
    for (int i = 0; i < 5; ++i) {
        Key(VK::Space);
        Tick(50);
    }
    EXPECT_TRUE(Boxes().empty());
    Key(VK::Escape);
    EXPECT_TRUE(Run->ShutDown());
}

TEST_F(GameFixture, InvalidPictureFileIsReported) {
    TTempDir pictures;
    pictures.Write("Pictures/Player/Player1.bmp", "not a bitmap");
    Run = std::make_unique<THeadlessGame>(Dir.Path(), pictures.Path());
    Run->Start();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Bitmap image is not valid."});
}

} // namespace
