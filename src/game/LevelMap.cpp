// The level map format.
#include "game/LevelMap.h"

#include "engine/Convert.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"

std::string LevelFileName(int32_t level) {
    return "Level" + IntToStr(level) + ".txt";
}

// The error of a map over one of its limits.
static std::string TooMany(const char* what, const std::string& fileName, int limit) {
    return std::string("Too many ") + what + " in level map " + fileName + " (at most " +
           IntToStr(limit) + ")";
}

TLevelMap ReadLevelMap(const std::vector<uint8_t>& bytes, const std::string& fileName) {
    TLevelMap map;
    TTextReader reader(bytes);
    std::string first = reader.ReadLine();
    std::optional<int32_t> rows = TryStrToInt(first);
    if (!rows) {
        map.Error = InvalidIntegerText(first);
        return map;
    }
    map.Rows = *rows;
    if (map.Rows > MaxMapRows) {
        map.Error = TooMany("rows", fileName, MaxMapRows);
        return map;
    }
    std::vector<std::string> lines;
    for (int r = 0; r < map.Rows; ++r)
        lines.push_back(reader.ReadLine());
    for (int r = 1; r <= map.Rows; ++r) {
        const std::string& line = lines[size_t(r - 1)];
        for (int c = 0; c <= 9; ++c) {
            std::string cell = size_t(c) < line.size() ? line.substr(size_t(c), 1) : "";
            if (cell == ".")
                continue;
            std::optional<int32_t> kind = TryStrToInt(cell);
            if (!kind) {
                map.Error = InvalidIntegerText(cell);
                return map;
            }
            if (*kind <= 0)
                continue;
            if (int(map.Cells.size()) >= MaxMapBlocks) {
                map.Error = TooMany("blocks", fileName, MaxMapBlocks);
                return map;
            }
            map.Cells.push_back({r, c, *kind});
        }
        map.RowsCompleted = r;
    }
    return map;
}

int BlockLeft(int column, int width) {
    return column * (width + 1) + 8;
}

int BlockTop(int row, int height, int displayHeight) {
    return displayHeight / 8 + (height + 2) * row;
}

void LayOutMap(const TLevelMap& map, double& serveY,
               const std::function<double(const TMapCell& cell)>& place) {
    size_t next = 0;
    for (int r = 1; r <= map.Rows && r <= map.RowsCompleted + 1; ++r) {
        for (; next < map.Cells.size() && map.Cells[next].Row == r; ++next)
            serveY = place(map.Cells[next]) + 30;
        if (r <= map.RowsCompleted)
            serveY += 20;
    }
}
