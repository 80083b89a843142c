// The game's art as the rest of the game asks for it, put together from the objects' half and
// the frame's half.
#include "art/Art.h"

std::vector<TArtImage> Art::BuiltInImages(const std::string& listName) {
    std::vector<TArtImage> items = ObjectImages(listName);
    for (TArtImage& item : FrameImages(listName))
        items.push_back(std::move(item));
    return items;
}

std::vector<TArtSound> Art::BuiltInSounds(const std::string& listName) {
    return Sounds(listName);
}

std::vector<TArtFile> Art::PictureFiles() {
    std::vector<TArtFile> files = ObjectFiles();
    for (TArtFile& file : PanelFiles())
        files.push_back(std::move(file));
    return files;
}
