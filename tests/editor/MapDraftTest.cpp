// The editor's map: painting and erasing, the limits no map may pass, the row count, and the
// undo history (a drag is one step, at least a hundred steps go back).
#include "editor/MapDraft.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A map holding count blocks of kind 1, row by row from the top.
TMapDraft Filled(int count) {
    TMapDraft draft;
    for (int i = 0; i < count; ++i)
        draft.Paint(i / MapColumns + 1, i % MapColumns, 1);
    return draft;
}

TEST(MapDraft, PaintsErasesAndBringsTheRowsDownToAPaintedCell) {
    TMapDraft draft;
    EXPECT_TRUE(draft.Paint(3, 4, 7).Changed);
    EXPECT_EQ(draft.Grid().Kind(3, 4), 7);
    EXPECT_EQ(draft.Grid().Rows, 3);
    EXPECT_TRUE(draft.Paint(3, 4, 2).Changed);
    EXPECT_EQ(draft.Grid().Kind(3, 4), 2);
    // The same again changes nothing and makes no step.
    const size_t steps = draft.UndoSteps();
    EXPECT_FALSE(draft.Paint(3, 4, 2).Changed);
    EXPECT_FALSE(draft.Paint(9, 0, 0).Changed);
    EXPECT_EQ(draft.UndoSteps(), steps);
    EXPECT_TRUE(draft.Paint(3, 4, 0).Changed);
    EXPECT_EQ(draft.Grid().BlockCount(), 0);
    // Erasing leaves the rows as they are: the serve height is the player's to set.
    EXPECT_EQ(draft.Grid().Rows, 3);
    // A paint below the rows and the rows it brought down are one step.
    draft.Paint(8, 0, 5);
    ASSERT_TRUE(draft.Undo());
    EXPECT_EQ(draft.Grid().Rows, 3);
    EXPECT_EQ(draft.Grid().Kind(8, 0), 0);
}

TEST(MapDraft, UndoesAndRedoesEveryOneOfMoreThanAHundredSteps) {
    TMapDraft draft;
    std::vector<TMapGrid> seen{draft.Grid()};
    // 150 steps over the same 60 cells: paints, repaints with other kinds, erases.
    for (int i = 0; i < 150; ++i) {
        const int cell = (i * 7) % 60;
        const int kind = i % 10;
        if (!draft.Paint(cell / MapColumns + 1, cell % MapColumns, kind).Changed)
            draft.Paint(cell / MapColumns + 1, cell % MapColumns, (kind + 1) % 10);
        seen.push_back(draft.Grid());
    }
    ASSERT_EQ(draft.UndoSteps(), 150u);
    for (size_t back = seen.size() - 1; back > 0; --back) {
        ASSERT_TRUE(draft.Undo());
        ASSERT_EQ(draft.Grid(), seen[back - 1]) << "after undoing step " << back;
    }
    EXPECT_FALSE(draft.Undo());
    for (size_t step = 1; step < seen.size(); ++step) {
        ASSERT_TRUE(draft.Redo());
        ASSERT_EQ(draft.Grid(), seen[step]) << "after redoing step " << step;
    }
    EXPECT_FALSE(draft.Redo());
    // A change after an undo forgets what could be redone.
    draft.Undo();
    draft.Paint(20, 9, 9);
    EXPECT_FALSE(draft.Redo());
}

TEST(MapDraft, KeepsTheNewestStepsUpToItsLimit) {
    TMapDraft draft;
    for (size_t i = 0; i < TMapDraft::UndoLimit + 20; ++i)
        draft.Paint(1, 0, int(i % 9) + 1 == draft.Grid().Kind(1, 0) ? 9 : int(i % 9) + 1);
    EXPECT_EQ(draft.UndoSteps(), TMapDraft::UndoLimit);
}

TEST(MapDraft, ADragIsOneStep) {
    TMapDraft draft;
    draft.Paint(1, 0, 3);
    draft.BeginStroke();
    for (int column = 0; column < MapColumns; ++column)
        draft.Paint(2, column, 4);
    draft.Paint(1, 0, 0);
    draft.EndStroke();
    EXPECT_EQ(draft.UndoSteps(), 2u);
    ASSERT_TRUE(draft.Undo());
    EXPECT_EQ(draft.Grid().BlockCount(), 1);
    EXPECT_EQ(draft.Grid().Kind(1, 0), 3);
    EXPECT_EQ(draft.Grid().Rows, 1);
    // A stroke that changed nothing leaves no step.
    draft.BeginStroke();
    draft.Paint(5, 5, 0);
    draft.EndStroke();
    EXPECT_EQ(draft.UndoSteps(), 1u);
}

// What no map can hold is refused, with the map and its history as they were.
TEST(MapDraft, RefusesWhatNoMapCanHold) {
    struct TCase {
        const char* Name;
        int Blocks;
        std::function<TEditResult(TMapDraft&)> Edit;
        std::string Refusal;
    };
    const TCase cases[] = {
        {"101st block", 100, [](TMapDraft& d) { return d.Paint(11, 0, 1); }, "at most 100 blocks"},
        {"21st row", 0,
         [](TMapDraft& d) {
             d.SetRows(20);
             return d.SetRows(21);
         },
         "at most 20 rows"},
        {"row that holds blocks", 30, [](TMapDraft& d) { return d.SetRows(2); },
         "Row 3 still holds blocks"},
        {"no row at all", 0,
         [](TMapDraft& d) {
             d.SetRows(1);
             return d.SetRows(0);
         },
         "at least one row"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMapDraft draft = Filled(c.Blocks);
        const TEditResult result = c.Edit(draft);
        const TMapGrid before = draft.Grid();
        const size_t steps = draft.UndoSteps();
        EXPECT_FALSE(result.Changed);
        EXPECT_NE(result.Refusal.find(c.Refusal), std::string::npos) << result.Refusal;
        EXPECT_EQ(draft.Grid(), before);
        EXPECT_EQ(draft.UndoSteps(), steps);
    }
    // At the limit a block may still change its kind, and one may go for another to come.
    TMapDraft full = Filled(100);
    EXPECT_TRUE(full.Paint(1, 0, 6).Changed);
    EXPECT_TRUE(full.Paint(1, 1, 0).Changed);
    EXPECT_TRUE(full.Paint(11, 0, 2).Changed);
    EXPECT_EQ(full.Grid().BlockCount(), 100);
}

TEST(MapDraft, RowCountGoesUpAndDownWithinTheLimits) {
    TMapDraft draft;
    draft.Paint(2, 0, 1);
    EXPECT_TRUE(draft.SetRows(20).Changed);
    EXPECT_EQ(draft.Grid().Rows, 20);
    EXPECT_TRUE(draft.SetRows(2).Changed);
    EXPECT_EQ(draft.Grid().Rows, 2);
    ASSERT_TRUE(draft.Undo());
    EXPECT_EQ(draft.Grid().Rows, 20);
}

TEST(MapDraft, KnowsWhetherItDiffersFromTheSavedMap) {
    TMapDraft draft;
    EXPECT_FALSE(draft.Modified());
    draft.Paint(1, 1, 1);
    EXPECT_TRUE(draft.Modified());
    draft.MarkSaved();
    EXPECT_FALSE(draft.Modified());
    draft.Paint(1, 2, 1);
    draft.Undo();
    // Back where it was saved.
    EXPECT_FALSE(draft.Modified());
    draft.Undo();
    EXPECT_TRUE(draft.Modified());
    draft.Reset(TMapGrid());
    EXPECT_FALSE(draft.Modified());
    EXPECT_EQ(draft.UndoSteps(), 0u);
}

// The text is the game's format, and the game's reader gives the same map back.
TEST(MapDraft, TextReadsBackThroughTheGamesReader) {
    TMapGrid grid;
    grid.Rows = 4;
    for (int kind = 1; kind <= 9; ++kind)
        grid.Cells[size_t(kind % 3)][size_t(kind)] = uint8_t(kind);
    const std::string text = MapText(grid);
    EXPECT_EQ(text.substr(0, 3), "4\r\n");
    EXPECT_EQ(text.substr(3, 12), "...3..6..9\r\n");
    const TLevelMap map = ReadLevelMap(std::vector<uint8_t>(text.begin(), text.end()), "x");
    EXPECT_FALSE(map.Error);
    EXPECT_EQ(GridOf(map), grid);
}

} // namespace
