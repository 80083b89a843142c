// Hostile picture files.
#include "harness/PictureBombs.h"

#include "engine/Picture.h"
#include "game/Frame.h"
#include "game/Game.h"

#include <algorithm>
#include <filesystem>

namespace {
void PutLE(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}
} // namespace

std::vector<uint8_t> PictureBomb(int width, int height) {
    constexpr uint32_t Headers = 14 + 40, Palette = 256 * 4, Coded = 2;
    std::vector<uint8_t> b = {'B', 'M'};
    PutLE(b, Headers + Palette + Coded, 4);
    PutLE(b, 0, 4);
    PutLE(b, Headers + Palette, 4);
    PutLE(b, 40, 4);
    PutLE(b, uint32_t(width), 4);
    PutLE(b, uint32_t(height), 4);
    PutLE(b, 1, 2); // planes
    PutLE(b, 8, 2); // bits
    PutLE(b, 1, 4); // run-length coded, 8 bits
    PutLE(b, Coded, 4);
    PutLE(b, 2835, 4);
    PutLE(b, 2835, 4);
    PutLE(b, 0, 4); // every colour of the palette
    PutLE(b, 0, 4);
    for (uint32_t i = 0; i < 256; ++i)
        PutLE(b, i * 0x0D0703u, 4);
    b.push_back(0); // the end of the bitmap
    b.push_back(1);
    return b;
}

bool WritePictureBombs(const std::string& folder, int width, int height) {
    for (const TPictureFile& file : PictureFiles()) {
        int w = width, h = height;
        if (w == 0) {
            // The frames side by side, each of the display's size, as wide as a picture may be.
            w = std::min(file.Frames * 800, MaxPictureSide);
            h = int(file.Frames * PictureFramePixels / w);
        }
        const std::vector<uint8_t> bomb = PictureBomb(w, h);
        const std::string path = folder + file.Path;
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        if (error || !WriteBytes(path, bomb))
            return false;
    }
    return true;
}
