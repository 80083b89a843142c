// Reading a level map: the rows and the blocks they place, in map order, and the error the
// layout stops at, if any; and where the layout puts them. LoadLevel places what this finds;
// the level checker reports it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TMapCell {
    int Row;    // 1-based, from the top
    int Column; // 0 to 9
    int Kind;   // 1 to 9
};

struct TLevelMap {
    int Rows = 0; // R as line 1 gives it (0 or less: no rows)
    // The blocks in the order they are placed, up to the point where the layout stops.
    std::vector<TMapCell> Cells;
    // For each row 1..R read: whether the layout went through that whole row.
    int RowsCompleted = 0;
    // The error that stops the layout, as the player reads it; empty when the map is good.
    std::optional<std::string> Error;
};

// The most rows and blocks a map may hold.
constexpr int MaxMapRows = 20;
constexpr int MaxMapBlocks = 100;

// The map file's name for a level ("Level7.txt").
std::string LevelFileName(int32_t level);
// Reads a map's bytes; fileName names the map in the errors about its limits.
TLevelMap ReadLevelMap(const std::vector<uint8_t>& bytes, const std::string& fileName);

// Where a block of a map stands: its left edge by its column, its top by its row, for a block
// picture width wide and height high on a display displayHeight high.
int BlockLeft(int column, int width);
int BlockTop(int row, int height, int displayHeight);
// Lays out a map's blocks in order, up to where its layout stops: place puts each one on the
// field and gives back its top. serveY follows, as the height the balls are served from: 30
// below each block's top as it is placed, and 20 lower for each whole row read.
void LayOutMap(const TLevelMap& map, double& serveY,
               const std::function<double(const TMapCell& cell)>& place);
