// The playfield frame as the game lays it out, and the game's pictures as it loads them: shared
// by the game window and by anything else that shows the game's own field (the level editor).
#pragma once

#include "engine/FileSystem.h"
#include "engine/ImageList.h"

#include <functional>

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
// Loads the picture files into their items; paths are relative to the file system's current
// directory. Throws the game's error for a file that is missing or no picture.
void LoadPictureFiles(TFileSystem& files, const TGameImageLists& lists);

// The frame pieces on a display w x h, in the order the game creates them: each one's picture
// (from the border list, the information panel from the logo list), place and Z.
using TFramePlace = std::function<void(TPictureCollectionItem& picture, int x, int y, int z)>;
void LayOutFrame(int w, int h, TDXImageList& border, TDXImageList& logo, const TFramePlace& place);
