// The map being edited.
#include "editor/MapDraft.h"

#include "engine/Convert.h"
#include "engine/FileSystem.h"

#include <algorithm>

int TMapGrid::BlockCount() const {
    int count = 0;
    for (const auto& row : Cells)
        count += int(std::count_if(row.begin(), row.end(), [](uint8_t kind) { return kind != 0; }));
    return count;
}

int TMapGrid::LowestUsedRow() const {
    for (int row = MaxMapRows; row >= 1; --row)
        for (int column = 0; column < MapColumns; ++column)
            if (Kind(row, column) != 0)
                return row;
    return 0;
}

std::string MapText(const TMapGrid& grid) {
    std::vector<std::string> lines{IntToStr(grid.Rows)};
    for (int row = 1; row <= grid.Rows; ++row) {
        std::string line;
        for (int column = 0; column < MapColumns; ++column) {
            const int kind = grid.Kind(row, column);
            line += kind == 0 ? '.' : char('0' + kind);
        }
        lines.push_back(line);
    }
    const std::vector<uint8_t> bytes = CrLfLines(lines);
    return std::string(bytes.begin(), bytes.end());
}

TMapGrid GridOf(const TLevelMap& map) {
    TMapGrid grid;
    grid.Rows = std::clamp(map.Rows, 0, MaxMapRows);
    for (const TMapCell& cell : map.Cells)
        grid.Cells[size_t(cell.Row - 1)][size_t(cell.Column)] = uint8_t(cell.Kind);
    return grid;
}

TMapDraft::TMapDraft(const TMapGrid& grid) : FGrid(grid) {}

void TMapDraft::Reset(const TMapGrid& grid) {
    FGrid = grid;
    FUndo.clear();
    FRedo.clear();
    FStroke = false;
    AfterChange();
    MarkSaved();
}

void TMapDraft::BeforeChange() {
    if (FStroke && FStrokeChanged)
        return;
    FStrokeChanged = FStroke;
    FUndo.push_back({FGrid, FState});
    if (FUndo.size() > UndoLimit)
        FUndo.pop_front();
    FRedo.clear();
}

TEditResult TMapDraft::Paint(int row, int column, int kind) {
    if (row < 1 || row > MaxMapRows || column < 0 || column >= MapColumns || kind < 0 || kind > 9)
        return {};
    const int now = FGrid.Kind(row, column);
    if (now == kind || (kind == 0 && row > FGrid.Rows))
        return {};
    if (now == 0 && FGrid.BlockCount() >= MaxMapBlocks)
        return {false, "A map holds at most " + IntToStr(MaxMapBlocks) +
                           " blocks: erase one before you add another"};
    BeforeChange();
    FGrid.Cells[size_t(row - 1)][size_t(column)] = uint8_t(kind);
    FGrid.Rows = std::max(FGrid.Rows, row);
    AfterChange();
    return {true, ""};
}

TEditResult TMapDraft::SetRows(int rows) {
    if (rows > MaxMapRows)
        return {false, "A map holds at most " + IntToStr(MaxMapRows) + " rows"};
    if (rows < 1)
        return {false, "A map keeps at least one row"};
    const int used = FGrid.LowestUsedRow();
    if (rows < used)
        return {false, "Row " + IntToStr(used) +
                           " still holds blocks: erase them before you take the row away"};
    if (rows == FGrid.Rows)
        return {};
    BeforeChange();
    FGrid.Rows = rows;
    AfterChange();
    return {true, ""};
}

TEditResult TMapDraft::Replace(const TMapGrid& grid) {
    if (grid == FGrid)
        return {};
    BeforeChange();
    FGrid = grid;
    AfterChange();
    return {true, ""};
}

void TMapDraft::BeginStroke() {
    FStroke = true;
    FStrokeChanged = false;
}

void TMapDraft::EndStroke() {
    FStroke = false;
    FStrokeChanged = false;
}

bool TMapDraft::Travel(std::deque<TStep>& from, std::deque<TStep>& to) {
    if (from.empty())
        return false;
    EndStroke();
    to.push_back({FGrid, FState});
    FGrid = from.back().Grid;
    FState = from.back().State;
    from.pop_back();
    return true;
}

bool TMapDraft::Undo() {
    return Travel(FUndo, FRedo);
}

bool TMapDraft::Redo() {
    return Travel(FRedo, FUndo);
}
