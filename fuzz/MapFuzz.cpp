// Fuzz target: the level map reader, with what it promises of every map it reads.
#include "FuzzTarget.h"

#include "game/LevelMap.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TLevelMap map = ReadLevelMap(std::vector<uint8_t>(data, data + size), "Level1.txt");
    Check(map.Cells.size() <= size_t(MaxMapBlocks), "at most 100 blocks");
    Check(map.Rows <= MaxMapRows || map.Error.has_value(), "more than 20 rows is an error");
    Check(map.RowsCompleted >= 0 && map.RowsCompleted <= std::max(map.Rows, 0),
          "completed rows within the rows");
    int row = 1, column = -1;
    for (const TMapCell& cell : map.Cells) {
        Check(cell.Kind >= 1 && cell.Kind <= 9, "kinds 1 to 9");
        Check(cell.Column >= 0 && cell.Column <= 9, "columns 0 to 9");
        Check(cell.Row >= 1 && cell.Row <= map.Rows, "rows 1 to R");
        Check(cell.Row > row || (cell.Row == row && cell.Column > column), "map order");
        row = cell.Row;
        column = cell.Column;
    }
    return 0;
}
