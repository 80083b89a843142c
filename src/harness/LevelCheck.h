// The level checker's judgement of a map: what it holds, every error the game would stop at, and
// whether its layout is fair to the player. Shared by bouncero-levelcheck and the level editor,
// which shows the same warnings as the player paints.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace LevelCheck {
// The display height during play, and the fairness limits: the paddle stands at 520, so no block
// may reach below 400, and a ball served below 440 would reach the paddle before the player can
// see it coming.
constexpr int DisplayHeight = 600;
constexpr int LowestBlockBottom = 400;
constexpr int LowestServeY = 440;

constexpr bool BlockTooLow(int top, int height) {
    return top + height > LowestBlockBottom;
}
constexpr bool ServeTooLow(double serveY) {
    return serveY > LowestServeY;
}
} // namespace LevelCheck

// The size of a block picture, by kind (index 1 to 9).
struct TBlockSize {
    int Width = 0;
    int Height = 0;
};
using TBlockSizes = std::array<TBlockSize, 10>;

// The block pictures as the game shows them: drawn by the same painter that makes the picture
// files the game loads.
TBlockSizes PaintedBlockSizes();

// What the check of one map found.
struct TMapReport {
    std::string Name;
    std::vector<std::string> Lines;  // the summary
    std::vector<std::string> Errors; // errors the game would raise, and fairness refusals
    std::vector<std::string> Notes;  // things that do not stop the game but may surprise
};

// Checks one map's bytes; name is the file name shown.
TMapReport CheckMap(const std::vector<uint8_t>& bytes, const std::string& name,
                    const TBlockSizes& sizes);
