// The built-in items of the frame's image list: frame pieces, digits and ship icons.
#include "art/FrameParts.h"

std::vector<TArtImage> Art::FrameImages(const std::string& listName) {
    if (listName != "DXBorderImage")
        return {};
    std::vector<TArtImage> items = FrameArt::BorderImages();
    for (TArtImage& item : FrameArt::ScoreImages())
        items.push_back(std::move(item));
    return items;
}
