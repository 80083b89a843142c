// The game's own pictures and sounds, made by code: built-in list items, the picture files the
// generator writes beside the program, the splash picture and the options dialog's face.
#pragma once

#include "engine/Picture.h"
#include "engine/Wave.h"

#include <string>
#include <vector>

// One image-list item as it is built in: its picture, frame (pattern) size, 0 meaning the
// whole picture, and its transparency.
struct TArtImage {
    std::string Name;
    TPicture Picture;
    int PatternWidth = 0;
    int PatternHeight = 0;
    bool Transparent = true;
    TRGB TransparentColor = 0;
};

struct TArtSound {
    std::string Name;
    TWave Wave;
};

// A picture file: its path relative to the game folder, with "/" separators and the exact case
// the game opens it by ("Pictures/Info/StartLogo.BMP").
struct TArtFile {
    std::string Path;
    TPicture Picture;
};

namespace Art {
// Built-in items of the image list named ("DXImageList", "DXBonusImage" or "DXBorderImage").
std::vector<TArtImage> BuiltInImages(const std::string& listName);
// Built-in clips of the sound list named ("DXWaveList" or "DXGunWave").
std::vector<TArtSound> BuiltInSounds(const std::string& listName);
// Every picture file of the game.
std::vector<TArtFile> PictureFiles();
// The splash window's picture, 403 x 218.
TPicture SplashPicture();
// The options dialog's face, 356 x 209.
TPicture DialogFace();

// The two halves the above are assembled from.
// Game objects: paddle, ball, blocks, bombs, boss, shots, explosions, fruit, gun pickups.
std::vector<TArtImage> ObjectImages(const std::string& listName);
std::vector<TArtFile> ObjectFiles();
std::vector<TArtSound> Sounds(const std::string& listName);
// Frame, scoreboard and panels: frame pieces, digits, ship icons, the four panel pictures.
std::vector<TArtImage> FrameImages(const std::string& listName);
std::vector<TArtFile> PanelFiles();
} // namespace Art
