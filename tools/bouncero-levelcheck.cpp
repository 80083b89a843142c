// bouncero-levelcheck: reads level maps as the game does and tells, per map, its rows, its blocks
// by kind and the score they hold, every error the game would stop at, and whether the layout is
// fair to the player (no block too close to the paddle, balls served high enough).
#include "art/ObjectPictures.h"
#include "engine/Convert.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "game/LevelMap.h"
#include "sprites/Block.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The display height during play, and the fairness limits: the paddle stands at 520, so no block
// may reach below 400, and a ball served below 440 would reach the paddle before the player can
// see it coming.
constexpr int DisplayHeight = 600;
constexpr int LowestBlockBottom = 400;
constexpr int LowestServeY = 440;

// The size of a block picture, by kind.
struct TBlockSize {
    int Width = 0;
    int Height = 0;
};

// The block pictures as the game shows them: drawn by the same painter that makes the picture
// files the game loads.
std::array<TBlockSize, 10> BlockSizes() {
    std::array<TBlockSize, 10> sizes{};
    for (int kind = 1; kind <= 9; ++kind) {
        const TPicture picture = ObjectArt::Block(kind);
        sizes[size_t(kind)] = {picture.Width, picture.Height};
    }
    return sizes;
}

// What the check of one map found.
struct TMapReport {
    std::string Name;
    std::vector<std::string> Lines;  // the summary
    std::vector<std::string> Errors; // errors the game would raise, and fairness refusals
    std::vector<std::string> Notes;  // things that do not stop the game but may surprise
};

// The level number of a file named "Level<n>.txt", if it is one.
std::optional<int32_t> LevelNumber(const std::string& fileName) {
    const std::string prefix = "Level", suffix = ".txt";
    if (fileName.size() <= prefix.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    std::string number =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    std::optional<int32_t> level = TryStrToInt(number);
    // Only the name the game itself would open counts: decimal, no leading zeros or blanks.
    if (!level || IntToStr(*level) != number)
        return std::nullopt;
    return level;
}

// Lines 2 to R + 1 as the game reads them, for the notes about cells it never reads.
std::vector<std::string> RowLines(const std::vector<uint8_t>& bytes, int rows) {
    TTextReader reader(bytes);
    reader.ReadLine();
    std::vector<std::string> lines;
    for (int r = 0; r < rows; ++r)
        lines.push_back(reader.ReadLine());
    return lines;
}

// Checks one map's bytes; name is the file name shown.
TMapReport CheckMap(const std::vector<uint8_t>& bytes, const std::string& name,
                    const std::array<TBlockSize, 10>& sizes) {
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
        if (y + size.Height > LowestBlockBottom)
            report.Errors.push_back("refused: the block in row " + IntToStr(cell.Row) +
                                    ", column " + IntToStr(cell.Column + 1) +
                                    " reaches down to y = " + IntToStr(y + size.Height) +
                                    ", below " + IntToStr(LowestBlockBottom));
        placed = true;
        return double(y);
    });
    if (placed) {
        report.Lines.push_back("balls served at y = " + IntToStr(int64_t(serveY)));
        if (serveY > LowestServeY)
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

// Checks one file; a file that cannot be read gets the game's own error text.
TMapReport CheckFile(const fs::path& path, const std::array<TBlockSize, 10>& sizes) {
    TFileSystem files;
    std::vector<uint8_t> bytes;
    try {
        bytes = files.ReadFile(path.string());
    } catch (const ERuntimeError& e) {
        TMapReport report;
        report.Name = path.filename().string();
        report.Errors.push_back(std::string("error: ") + e.what());
        return report;
    }
    return CheckMap(bytes, path.filename().string(), sizes);
}

void Print(const TMapReport& report, const std::string& shownPath) {
    std::cout << shownPath << "\n";
    for (const std::string& line : report.Lines)
        std::cout << "  " << line << "\n";
    for (const std::string& line : report.Notes)
        std::cout << "  " << line << "\n";
    for (const std::string& line : report.Errors)
        std::cout << "  " << line << "\n";
    std::cout << "  " << (report.Errors.empty() ? "OK" : "NOT OK") << "\n\n";
}

// The maps of a folder, in level order; names that are no level number come last.
std::vector<fs::path> FolderMaps(const fs::path& folder) {
    std::vector<fs::path> maps;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.rfind("Level", 0) == 0 && name.size() >= 9 &&
            name.compare(name.size() - 4, 4, ".txt") == 0)
            maps.push_back(entry.path());
    }
    std::sort(maps.begin(), maps.end(), [](const fs::path& a, const fs::path& b) {
        std::optional<int32_t> la = LevelNumber(a.filename().string());
        std::optional<int32_t> lb = LevelNumber(b.filename().string());
        if (la && lb)
            return *la < *lb;
        if (la != lb)
            return la.has_value();
        return a.filename() < b.filename();
    });
    return maps;
}

// The level numbers missing between a folder's lowest and highest map: the game stops with
// "File not found" when its level cycle reaches one.
std::vector<int32_t> MissingLevels(const std::vector<fs::path>& maps) {
    std::vector<int32_t> levels;
    for (const fs::path& map : maps)
        if (std::optional<int32_t> level = LevelNumber(map.filename().string()))
            levels.push_back(*level);
    std::vector<int32_t> missing;
    for (size_t i = 1; i < levels.size(); ++i)
        for (int64_t n = int64_t(levels[i - 1]) + 1; n < levels[i]; ++n)
            missing.push_back(int32_t(n));
    return missing;
}

} // namespace

int main(int argc, char** argv) {
    const char* const usage =
        "usage: bouncero-levelcheck PATH...\n"
        "  Checks level maps (files, or folders holding Level<n>.txt files).\n";
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::cout << usage;
        return 0;
    }
    if (argc < 2) {
        std::cerr << usage;
        return 2;
    }
    const std::array<TBlockSize, 10> sizes = BlockSizes();
    int checked = 0, bad = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> maps = FolderMaps(path);
            if (maps.empty()) {
                std::cout << path.string() << "\n  error: no Level<n>.txt maps in this folder\n"
                          << "  NOT OK\n\n";
                ++bad;
                continue;
            }
            for (const fs::path& map : maps) {
                TMapReport report = CheckFile(map, sizes);
                Print(report, map.string());
                ++checked;
                bad += report.Errors.empty() ? 0 : 1;
            }
            std::vector<int32_t> missing = MissingLevels(maps);
            if (!missing.empty()) {
                std::cout << path.string() << "\n";
                for (int32_t level : missing)
                    std::cout << "  error: no map for level " << level << " ("
                              << LevelFileName(level) << ": File not found)\n";
                std::cout << "  NOT OK\n\n";
                ++bad;
            }
        } else {
            TMapReport report = CheckFile(path, sizes);
            Print(report, path.string());
            ++checked;
            bad += report.Errors.empty() ? 0 : 1;
        }
    }
    std::cout << checked << (checked == 1 ? " map" : " maps") << " checked, "
              << (bad == 0 ? "all OK" : IntToStr(bad) + " not OK") << "\n";
    return bad == 0 ? 0 : 1;
}
