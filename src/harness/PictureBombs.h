// Hostile picture files, as a player could download them: tiny files that claim large pictures.
// For tests and benchmarks of what the game lets pictures cost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A run-length coded 8-bit Windows bitmap of width x height whose pixel data is nothing but the
// end-of-bitmap code: about a kilobyte (its palette) that decodes to the whole picture.
std::vector<uint8_t> PictureBomb(int width, int height);

// Writes a Pictures folder under folder (ending in "/") with a bomb for every picture file the
// game loads: of width x height, or when width is 0 as large as the file's item allows (its
// frames side by side, each of the display's size, at most MaxPictureSide wide). False when a
// file cannot be written.
bool WritePictureBombs(const std::string& folder, int width, int height);
