// Image lists: named pictures cut into frames, each drawn with its own transparent colour.
#pragma once

#include "engine/Picture.h"
#include "engine/Surface.h"

#include <memory>
#include <string>
#include <vector>

// One item: a picture, its frame (pattern) size and its transparency.
class TPictureCollectionItem {
public:
    std::string Name;
    TPicture Picture;
    int PatternWidth = 0; // 0: the whole picture is one frame
    int PatternHeight = 0;
    bool Transparent = true;
    TRGB TransparentColor = 0;

    int FrameWidth() const { return PatternWidth > 0 ? PatternWidth : Picture.Width; }
    int FrameHeight() const { return PatternHeight > 0 ? PatternHeight : Picture.Height; }
    // Frames along the rows, then row by row; partial strips at the edges are no frames.
    int PatternCount() const;
    // Top-left corner of frame i in the picture.
    void FrameOrigin(int index, int& x, int& y) const;
    // Rebuilds the drawable surface from the picture (after the picture or key changed).
    void Restore();
    const TSurface& Surface() const { return FSurface; }

private:
    TSurface FSurface;
};

class TDXImageList {
public:
    explicit TDXImageList(std::string name) : Name(std::move(name)) {}
    std::string Name;

    TPictureCollectionItem& Add(const std::string& name);
    // Finds an item by name, without regard to case; throws EListError "Image '%s' not found".
    TPictureCollectionItem& Find(const std::string& name);
    TPictureCollectionItem* TryFind(const std::string& name);
    int Count() const { return int(FItems.size()); }
    TPictureCollectionItem& Item(int i) { return *FItems[size_t(i)]; }

private:
    std::vector<std::unique_ptr<TPictureCollectionItem>> FItems;
};

// Case-insensitive equality of two ASCII names.
bool SameText(const std::string& a, const std::string& b);
