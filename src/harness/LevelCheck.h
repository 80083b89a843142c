// The level checker's judgement of a map: what it holds, every error the game would stop at, and
// whether its layout is fair to the player. Shared by bouncero-levelcheck and the level editor,
// which shows the same warnings as the player paints.
#pragma once

#include "game/Field.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace LevelCheck {
// The display height during play, where the paddle stands on it, and the fairness limits,
// reckoned from the paddle: no block may reach within 120 pixels of it (below 400), and a ball
// served within 80 of it (below 440) would reach it before the player can see it coming.
constexpr int DisplayHeight = Field::DisplayHeight;
constexpr int PaddleY = Field::PaddleY(DisplayHeight);
constexpr int BlockClearance = 120;
constexpr int ServeClearance = 80;
constexpr int LowestBlockBottom = PaddleY - BlockClearance;
constexpr int LowestServeY = PaddleY - ServeClearance;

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
