// Art::ObjectImages and Art::ObjectFiles: the game objects' built-in list items and picture
// files.
#include "art/Art.h"
#include "art/ObjectPictures.h"

#include <string>

using namespace ObjectArt;

namespace {
constexpr TRGB Black = RGB(0, 0, 0);

TArtImage Item(const std::string& name, TPicture picture, int frameWidth, int frameHeight) {
    return {name, std::move(picture), frameWidth, frameHeight, true, Black};
}
} // namespace

std::vector<TArtImage> Art::ObjectImages(const std::string& listName) {
    if (listName == "DXImageList")
        return {Item("Gun001", ShotStrip(1), 12, 32), Item("Gun002", ShotStrip(2), 12, 40),
                Item("Gun003", ShotStrip(3), 28, 68), Item("Explosion01", BigExplosion(), 88, 88),
                Item("Explosion02", SmallExplosion(), 24, 24)};
    if (listName == "DXBonusImage")
        return {Item("Cherry", CherryStrip(), 24, 24), Item("Apple", AppleStrip(), 24, 24),
                Item("GT001", GunPickup(1), 0, 0),     Item("GT002", GunPickup(2), 0, 0),
                Item("GT003", GunPickup(3), 0, 0),     Item("GT004", GunPickup(4), 0, 0)};
    return {};
}

std::vector<TArtFile> Art::ObjectFiles() {
    std::vector<TArtFile> files;
    for (int n = 1; n <= 5; ++n)
        files.push_back({"Pictures/Player/Player" + std::to_string(n) + ".bmp", Paddle(n)});
    files.push_back({"Pictures/Boss/Boss1.bmp", Boss()});
    files.push_back({"Pictures/Ball/Ball1.bmp", Ball()});
    for (int n = 1; n <= 10; ++n)
        files.push_back({"Pictures/Block/Block" + std::to_string(n) + ".bmp", Block(n)});
    for (int n = 1; n <= 6; ++n)
        files.push_back({"Pictures/Bomb/Bomb" + std::to_string(n) + ".bmp", Bomb(n)});
    return files;
}
