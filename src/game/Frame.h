// The playfield frame as the game lays it out, and the game's pictures as it loads them: shared
// by the game window and by anything else that shows the game's own field (the level editor).
#pragma once

#include "engine/FileSystem.h"
#include "engine/ImageList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The game's image lists, as the game window holds them.
struct TGameImageLists {
    TDXImageList& Images;
    TDXImageList& Bonus;
    TDXImageList& Border;
    TDXImageList& Logo;
    TDXImageList& Boss;
};

// Adds every image item to the lists: the built-in pictures, and the items whose pictures come
// from files (with their frame sizes and transparent colours, still without pictures).
void AddImageItems(const TGameImageLists& lists);
// A picture file loaded at start: its list and item, its path relative to the current
// directory and the frames its picture holds, cut along its width when more than one.
struct TPictureFile {
    TDXImageList& (*List)(const TGameImageLists& lists);
    std::string Item;
    std::string Path;
    int Frames;
};
// Every picture file, in the order they are loaded.
std::vector<TPictureFile> PictureFiles();
// What the picture files may cost, in pixels. A frame is shown on the 800 x 600 display and
// bounded by it, a generous margin over every shipped picture (the largest, the help panel,
// covers less than half of it); a picture by its frames; and all of them together by what one
// picture could take before, 4096 x 4096: at most about 180 MB once drawable, and well under a
// second to load.
constexpr int64_t PictureFramePixels = 800 * 600;
constexpr int64_t PictureSetPixels = int64_t(4096) * 4096;

// Loads the picture files into their items, each within its bound and all within the set's;
// paths are relative to the file system's current directory. Throws the game's error for a
// file that is missing, no picture or over its bound.
void LoadPictureFiles(TFileSystem& files, const TGameImageLists& lists);

// The frame pieces on a display w x h, in the order the game creates them: each one's picture
// (from the border list, the information panel from the logo list), place and Z.
using TFramePlace = std::function<void(TPictureCollectionItem& picture, int x, int y, int z)>;
void LayOutFrame(int w, int h, TDXImageList& border, TDXImageList& logo, const TFramePlace& place);
