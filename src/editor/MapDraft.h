// The map being edited: its rows and cells, the limits no map may pass, and the undo history.
// Knows nothing of files or of the screen.
#pragma once

#include "game/LevelMap.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

constexpr int MapColumns = 10;

// A level map as the editor holds it.
struct TMapGrid {
    int Rows = 0; // 0 to MaxMapRows
    // Cells[row - 1][column]: 0 empty, 1 to 9 a block of that kind.
    std::array<std::array<uint8_t, MapColumns>, MaxMapRows> Cells{};

    int Kind(int row, int column) const { return Cells[size_t(row - 1)][size_t(column)]; }
    int BlockCount() const;
    // The lowest row holding a block (0 with none).
    int LowestUsedRow() const;
    bool operator==(const TMapGrid&) const = default;
};

// The map's text in the game's format: the row count, then each row's ten cells ("." empty, the
// kind's digit), every line ended with CR LF as the game writes its files.
std::string MapText(const TMapGrid& grid);
// The cells the game's reader placed, up to where it stopped; the row count as the map gives
// it, within 0 and MaxMapRows.
TMapGrid GridOf(const TLevelMap& map);

// What an edit did: whether it changed the map, and why it was refused when it was.
struct TEditResult {
    bool Changed = false;
    std::string Refusal;
};

class TMapDraft {
public:
    // Steps of history kept: the oldest go beyond this.
    static constexpr size_t UndoLimit = 500;

    explicit TMapDraft(const TMapGrid& grid = {});
    const TMapGrid& Grid() const { return FGrid; }

    // Starts over on another map: no history, and the map counts as saved.
    void Reset(const TMapGrid& grid);

    // A block of kind 1 to 9 on the cell, or the cell emptied (kind 0). Painting below the last
    // row brings the rows down to it. A 101st block is refused.
    TEditResult Paint(int row, int column, int kind);
    // The row count, which moves the serve height: from 1 to MaxMapRows, and never above a row
    // that still holds blocks.
    TEditResult SetRows(int rows);
    // A whole other map in one step (a new empty map, the shipped map again).
    TEditResult Replace(const TMapGrid& grid);

    // Every change between the two is a single step of the history (a drag of the mouse).
    void BeginStroke();
    void EndStroke();
    bool InStroke() const { return FStroke; }

    bool Undo();
    bool Redo();
    size_t UndoSteps() const { return FUndo.size(); }
    size_t RedoSteps() const { return FRedo.size(); }

    // Whether the map differs from the one last saved (or loaded).
    bool Modified() const { return FState != FSavedState; }
    void MarkSaved() { FSavedState = FState; }
    // Names the map's present content: the same number after an undo back to it.
    uint64_t State() const { return FState; }

private:
    struct TStep {
        TMapGrid Grid;
        uint64_t State;
    };
    TMapGrid FGrid;
    uint64_t FState = 1, FSavedState = 1, FNextState = 2;
    std::deque<TStep> FUndo;
    std::deque<TStep> FRedo;
    bool FStroke = false;
    bool FStrokeChanged = false;

    // Records the map as it is before a change, as one step (once per stroke).
    void BeforeChange();
    void AfterChange() { FState = FNextState++; }
    // Goes one step back (or forward) in the history: the map now goes to the other side.
    bool Travel(std::deque<TStep>& from, std::deque<TStep>& to);
};
