// The game's own pictures and sounds, made by code: built-in list items, the picture files the
// generator writes beside the program, the splash picture, the options dialog's face and the
// application icons.
#pragma once

#include "engine/Picture.h"
#include "engine/Wave.h"

#include <cstdint>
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

// The application icon at one size: a square picture with one opacity per pixel (0 clear, 255
// opaque), row by row like the picture's pixels.
struct TArtIcon {
    TPicture Picture;
    std::vector<uint8_t> Alpha;
};

// An icon file: its path in an icon theme's folder ("48x48/apps/org.bouncero.Bouncero.png").
struct TArtIconFile {
    std::string Path;
    TArtIcon Icon;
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
// A status banner shown over the playfield ("Paused", "Sound off"): the text on dark glass
// with a cyan edge, its corners in the returned item's transparent colour.
TArtImage Banner(const std::string& text);
// The application icon, the emblem's winged B badge, drawn for a square of size pixels.
TArtIcon AppIcon(int size);
// The application icon at every size given to the desktop: 48, 64, 128 and 256 pixels.
std::vector<TArtIconFile> IconFiles();

// The two halves the above are assembled from.
// Game objects: paddle, ball, blocks, bombs, boss, shots, explosions, fruit, gun pickups.
std::vector<TArtImage> ObjectImages(const std::string& listName);
std::vector<TArtFile> ObjectFiles();
std::vector<TArtSound> Sounds(const std::string& listName);
// Frame, scoreboard and panels: frame pieces, digits, ship icons, the four panel pictures.
std::vector<TArtImage> FrameImages(const std::string& listName);
std::vector<TArtFile> PanelFiles();
} // namespace Art
