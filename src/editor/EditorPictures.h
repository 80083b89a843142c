// The game's own pictures for the editor's screen: its image lists, loaded as the game loads
// them from the game's pictures folder, and the playfield frame laid out where the game puts it,
// drawn once as the backdrop.
#pragma once

#include "engine/ImageList.h"
#include "engine/Surface.h"
#include "harness/LevelCheck.h"

#include <array>
#include <string>

class TEditorPictures {
public:
    // Throws the game's error when a picture file is missing or no picture.
    explicit TEditorPictures(const std::string& pictureDir);

    TDXImageList Images{"DXImageList"};
    TDXImageList Bonus{"DXBonusImage"};
    TDXImageList Border{"DXBorderImage"};
    TDXImageList Logo{"DXLogoImage"};
    TDXImageList Boss{"DXBossImageList"};

    // The frame, with the room of the information panel left black.
    const TSurface& Backdrop() const { return FBackdrop; }
    // Where the information panel stands: the editor's own panel takes its place.
    int PanelX = 0, PanelY = 0, PanelWidth = 0, PanelHeight = 0;

    TPictureCollectionItem& Block(int kind) { return *FBlocks[size_t(kind)]; }
    TBlockSizes BlockSizes() const;
    // A block or the paddle as a ghost: darkened, for where a block would go and where the
    // paddle stands.
    const TSurface& GhostBlock(int kind) const { return FGhosts[size_t(kind)]; }
    const TSurface& GhostPaddle() const { return FGhostPaddle; }

private:
    TSurface FBackdrop;
    std::array<TPictureCollectionItem*, 10> FBlocks{};
    std::array<TSurface, 10> FGhosts;
    TSurface FGhostPaddle;
};

// Draws frame 0 of an item with its top-left corner at (x, y), as a sprite shows it.
void DrawItem(TSurface& target, const TPictureCollectionItem& item, int x, int y);
