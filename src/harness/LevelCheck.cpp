// The level checker's judgement of a map.
#include "harness/LevelCheck.h"

#include "art/ObjectPictures.h"
#include "engine/Convert.h"
#include "engine/FileSystem.h"
#include "game/LevelMap.h"
#include "sprites/Block.h"

#include <algorithm>
#include <sstream>

using namespace LevelCheck;

TBlockSizes PaintedBlockSizes() {
    TBlockSizes sizes{};
    for (int kind = 1; kind <= 9; ++kind) {
        const TPicture picture = ObjectArt::Block(kind);
        sizes[size_t(kind)] = {picture.Width, picture.Height};
    }
    return sizes;
}

namespace {

// Lines 2 to R + 1 as the game reads them, for the notes about cells it never reads.
std::vector<std::string> RowLines(const std::vector<uint8_t>& bytes, int rows) {
    TTextReader reader(bytes);
    reader.ReadLine();
    std::vector<std::string> lines;
    for (int r = 0; r < rows; ++r)
        lines.push_back(reader.ReadLine());
    return lines;
}

} // namespace

TMapReport CheckMap(const std::vector<uint8_t>& bytes, const std::string& name,
                    const TBlockSizes& sizes) {
    TMapReport report;
    report.Name = name;
    const TLevelMap map = ReadLevelMap(bytes, name);

    std::array<int, 10> counts{};
    int64_t score = 0, hits = 0;
    for (const TMapCell& cell : map.Cells) {
        counts[size_t(cell.Kind)] += 1;
        score += BlockScore(cell.Kind);
        // A block with no hits to take (glass) still needs the one that breaks it.
        hits += std::max<int32_t>(1, BlockHits(cell.Kind));
    }
    std::ostringstream summary;
    summary << map.Rows << (map.Rows == 1 ? " row, " : " rows, ") << map.Cells.size()
            << (map.Cells.size() == 1 ? " block" : " blocks");
    report.Lines.push_back(summary.str());
    std::ostringstream kinds;
    kinds << "by kind:";
    for (int k = 1; k <= 9; ++k)
        kinds << "  " << k << ": " << counts[size_t(k)];
    report.Lines.push_back(kinds.str());
    report.Lines.push_back("score available: " + IntToStr(score));
    report.Lines.push_back("hits to clear: " + IntToStr(hits));

    if (map.Error) {
        std::string where;
        if (map.Rows > 0 && map.Rows <= MaxMapRows)
            where = " (row " + IntToStr(map.RowsCompleted + 1) + ", line " +
                    IntToStr(map.RowsCompleted + 2) + ")";
        else if (map.Rows <= 0)
            where = " (line 1)";
        report.Errors.push_back("error: " + *map.Error + where);
    }

    // The layout as the game places it, up to where it stops.
    double serveY = 0;
    bool placed = false;
    LayOutMap(map, serveY, [&](const TMapCell& cell) {
        const TBlockSize& size = sizes[size_t(cell.Kind)];
        const int y = BlockTop(cell.Row, size.Height, DisplayHeight);
        if (BlockTooLow(y, size.Height))
            report.Errors.push_back("refused: the block in row " + IntToStr(cell.Row) +
                                    ", column " + IntToStr(cell.Column + 1) +
                                    " reaches down to y = " + IntToStr(y + size.Height) +
                                    ", below " + IntToStr(LowestBlockBottom));
        placed = true;
        return double(y);
    });
    if (placed) {
        report.Lines.push_back("balls served at y = " + IntToStr(int64_t(serveY)));
        if (ServeTooLow(serveY))
            report.Errors.push_back(
                "refused: balls are served at y = " + IntToStr(int64_t(serveY)) + ", below " +
                IntToStr(LowestServeY) + " (empty rows at the end push the serve down)");
    } else if (!map.Error) {
        report.Errors.push_back("refused: the map holds no block, so the level can never be "
                                "finished");
    }

    if (map.Rows > 0 && map.Rows <= MaxMapRows) {
        std::vector<std::string> lines = RowLines(bytes, map.Rows);
        for (size_t r = 0; r < lines.size() && int(r) < map.RowsCompleted; ++r)
            if (lines[r].size() > 10)
                report.Notes.push_back("note: row " + IntToStr(int64_t(r) + 1) + " has " +
                                       IntToStr(int64_t(lines[r].size())) +
                                       " characters; only the first 10 are read");
    }
    return report;
}
