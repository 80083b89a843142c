// The playfield frame, the information panel, the digit rows and the ship icons.
#include "GameFixture.h"

#include "game/Field.h"
#include "sprites/Border.h"
#include "sprites/PicNo.h"

namespace {

std::vector<std::pair<std::string, int>> RowCells(int row) {
    std::vector<std::pair<std::string, int>> cells;
    for (auto& ref : DigitRows[size_t(row)]) {
        TPicNo* cell = ref.Get();
        cells.push_back({cell->Image->Name, int(cell->X)});
    }
    return cells;
}

TEST_F(GameFixture, FrameHas788PiecesInTableOrderWithTheirPlacesAndZ) {
    Make();
    std::vector<TBorder*> pieces = All<TBorder>();
    ASSERT_EQ(pieces.size(), 788u);
    struct TExpect {
        size_t Index;
        const char* Name;
        int X, Y, Z;
    } expected[] = {
        {0, "B001", 0, 0, 32},
        {1, "B002", 8, 0, 31},
        {101, "B002", 808, 0, 31},
        {102, "B003", 591, 0, 32},
        {103, "B004", 0, 4, 31},
        {104, "B005", 591, 4, 31},
        {466, "B005", 591, 728, 31},
        {467, "B006", 0, 564, 32},
        {468, "B007", 300, 564, 31},
        {498, "B007", 780, 564, 31},
        {499, "B008", 568, 564, 32},
        {500, "S001", 598, 100, 31},
        {501, "S002", 598, 230, 31},
        {502, "S003", 598, 400, 31},
        {503, "M001", 610, 20, 31},
        {504, "M003", 648, 0, 31},
        {505, "M006", 606, 482, 31},
        {506, "M008", 789, 482, 31},
        {507, "M002", 612, 20, 31},
        {508, "M007", 616, 482, 31},
        {551, "M002", 700, 20, 31},
        {552, "M007", 792, 482, 31},
        {553, "M004", 606, 22, 31},
        {554, "M005", 793, 20, 31},
        {784, "M005", 793, 480, 31},
        {785, "R001", 636, 520, 20},
        {786, "Copyright", 612, 660, 20},
        {787, "InfoPanel", 612, 25, 22},
    };
    for (const TExpect& e : expected) {
        TBorder* p = pieces[e.Index];
        EXPECT_EQ(p->Image->Name, e.Name) << e.Index;
        EXPECT_EQ(int(p->X), e.X) << e.Name;
        EXPECT_EQ(int(p->Y), e.Y) << e.Name;
        EXPECT_EQ(p->Z(), e.Z) << e.Name;
        EXPECT_EQ(p->Width, p->Image->FrameWidth());
    }
}

TEST_F(GameFixture, AfterStartUpRowsShowTheirNumbersAndShipsStandInLine) {
    TGameForm& game = Make();
    for (int row : {2, 3}) {
        auto cells = RowCells(row);
        EXPECT_EQ(cells[0], (std::pair<std::string, int>{"No_0", 624}));
        for (int k = 1; k < 10; ++k)
            EXPECT_EQ(cells[size_t(k)], (std::pair<std::string, int>{"No_Empty", 624 + 18 * k}));
    }
    EXPECT_EQ(RowCells(1)[0].first, "No_1"); // Level, written by StartPlay
    EXPECT_EQ(RowCells(4)[0].first, "No_0"); // MaxResult
    for (int i = 1; i <= 5; ++i) {
        TPicNo* ship = game.Ships(i);
        EXPECT_EQ(ship->Image->Name, "Ship001");
        EXPECT_EQ(int(ship->X), 598 + 28 * i);
        EXPECT_EQ(int(ship->Y), 318);
        EXPECT_EQ(ship->Z(), Field::PanelLayer);
    }
}

TEST_F(GameFixture, ShowNumberWritesDigitsThenBlanksTheRestOfTheRow) {
    TGameForm& game = Make();
    game.ShowNumber(3, 624, 54, "1250");
    auto cells = RowCells(3);
    EXPECT_EQ(cells[0], (std::pair<std::string, int>{"No_1", 624}));
    EXPECT_EQ(cells[1], (std::pair<std::string, int>{"No_2", 642}));
    EXPECT_EQ(cells[2], (std::pair<std::string, int>{"No_5", 660}));
    EXPECT_EQ(cells[3], (std::pair<std::string, int>{"No_0", 678}));
    EXPECT_EQ(cells[4], (std::pair<std::string, int>{"No_Empty", 696}));
    // Two digits shorter: no old digit stays to the right of the number.
    game.ShowNumber(3, 624, 54, "12");
    cells = RowCells(3);
    for (int k = 2; k < 10; ++k)
        EXPECT_EQ(cells[size_t(k)].first, "No_Empty") << k;
    // A negative number shows its minus sign.
    game.ShowNumber(3, 624, 54, "-60");
    EXPECT_EQ(RowCells(3)[0].first, "No_-");
    // Longer than the row: only the ten cells are written.
    game.ShowNumber(3, 624, 54, "123456789012");
    EXPECT_EQ(RowCells(3)[9].first, "No_0");
    // Rows 0 and 5 and an empty text change nothing.
    auto before = RowCells(3);
    game.ShowNumber(0, 0, 0, "5");
    game.ShowNumber(5, 0, 0, "5");
    game.ShowNumber(3, 0, 0, "");
    EXPECT_EQ(RowCells(3), before);
}

TEST_F(GameFixture, NegativeBestScoreShowsAtStartUpAndThePaddleIsMade) {
    Dir.Write("System/Result/MaxResult.txt", "-5\r\n");
    TGameForm& game = Make();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(RowCells(4)[0].first, "No_-");
    EXPECT_EQ(RowCells(4)[1].first, "No_5");
    EXPECT_TRUE(game.Player);
}

TEST_F(GameFixture, ResetShipsRefillsBothEnergies) {
    TGameForm& game = Make();
    game.Ships(3)->Image = &game.DXBorderImage.Find("Empty_Ship");
    game.GunEnergy = -20;
    game.LifeEnergy = 5;
    game.ResetShips();
    EXPECT_EQ(game.Ships(3)->Image->Name, "Ship001");
    EXPECT_EQ(game.GunEnergy, 1000);
    EXPECT_EQ(game.LifeEnergy, 1000);
}

TEST_F(GameFixture, TwoSoundsInOneTickBothPlay) {
    TGameForm& game = Make();
    Run->TakeSounds();
    game.PlaySound(game.DXWaveList, "Crash");
    game.PlaySound(game.DXWaveList, "crash"); // names are found without regard to case
    EXPECT_EQ(game.DXSound.Mixer.Playing(), 2);
    EXPECT_EQ(Run->TakeSounds(),
              (std::vector<std::string>{"DXWaveList/Crash", "DXWaveList/Crash"}));
    game.SoundOn = false;
    game.PlaySound(game.DXWaveList, "Tick");
    EXPECT_TRUE(Run->TakeSounds().empty());
}

} // namespace
