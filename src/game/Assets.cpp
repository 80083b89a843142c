// The image and sound lists: built-in items, the picture files, and playing a sound.
#include "game/Game.h"

#include "art/Art.h"
#include "engine/Convert.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "game/Frame.h"

#include <cctype>

void AddImageItems(const TGameImageLists& lists) {
    for (TDXImageList* list : {&lists.Images, &lists.Bonus, &lists.Border}) {
        for (TArtImage& art : Art::BuiltInImages(list->Name)) {
            TPictureCollectionItem& item = list->Add(art.Name);
            item.Picture = std::move(art.Picture);
            item.PatternWidth = art.PatternWidth;
            item.PatternHeight = art.PatternHeight;
            item.Transparent = art.Transparent;
            item.TransparentColor = art.TransparentColor;
            item.Restore();
        }
    }

    // The items whose pictures come from files, with their frame sizes and keys.
    struct TFileItem {
        TDXImageList* List;
        std::string Name;
        int PatternWidth, PatternHeight;
        TRGB Key;
    };
    std::vector<TFileItem> items;
    for (int n = 1; n <= 5; ++n)
        items.push_back({&lists.Images, "Player" + IntToStr(n), 0, 0, RGB(1, 2, 2)});
    items.push_back({&lists.Images, "Ball1", 0, 0, 0});
    for (int n = 1; n <= 10; ++n)
        items.push_back(
            {&lists.Images, "Block" + IntToStr(n), 0, 0, n == 5 ? RGB(21, 23, 23) : RGB(1, 2, 2)});
    items.push_back({&lists.Images, "Bomb1", 80, 64, 0});
    items.push_back({&lists.Images, "Bomb2", 64, 64, 0});
    items.push_back({&lists.Images, "Bomb3", 64, 44, 0});
    for (int n = 4; n <= 6; ++n)
        items.push_back({&lists.Images, "Bomb" + IntToStr(n), 0, 0, 0});
    items.push_back({&lists.Logo, "StartLogo", 0, 0, RGB(0, 128, 128)});
    items.push_back({&lists.Logo, "HelpPanel", 0, 0, RGB(0, 255, 0)});
    items.push_back({&lists.Logo, "GameOver", 0, 0, RGB(0, 255, 0)});
    items.push_back({&lists.Logo, "InfoPanel", 0, 0, 0});
    items.push_back({&lists.Boss, "Boss1", 0, 0, 0});
    for (const TFileItem& f : items) {
        TPictureCollectionItem& item = f.List->Add(f.Name);
        item.PatternWidth = f.PatternWidth;
        item.PatternHeight = f.PatternHeight;
        item.Transparent = true;
        item.TransparentColor = f.Key;
    }
}

void TGameForm::AddBuiltInItems() {
    AddImageItems({DXImageList, DXBonusImage, DXBorderImage, DXLogoImage, DXBossImageList});
    for (TDXWaveList* list : {&DXWaveList, &DXGunWave})
        for (TArtSound& art : Art::BuiltInSounds(list->Name))
            list->Add(art.Name).Wave = std::move(art.Wave);
}

void TGameForm::PlaySound(TDXWaveList& list, const std::string& name) {
    if (SoundOn)
        list.Play(name);
}

namespace {
TDXImageList& ImagesOf(const TGameImageLists& lists) {
    return lists.Images;
}
TDXImageList& BossOf(const TGameImageLists& lists) {
    return lists.Boss;
}
TDXImageList& LogoOf(const TGameImageLists& lists) {
    return lists.Logo;
}
} // namespace

std::vector<TPictureFile> PictureFiles() {
    std::vector<TPictureFile> files;
    for (int n = 1; n <= 5; ++n)
        files.push_back(
            {ImagesOf, "Player" + IntToStr(n), "Pictures/Player/Player" + IntToStr(n) + ".bmp", 4});
    files.push_back({BossOf, "Boss1", "Pictures/Boss/Boss1.bmp", 6});
    files.push_back({ImagesOf, "Ball1", "Pictures/Ball/Ball1.bmp", 1});
    for (int n = 1; n <= 10; ++n)
        files.push_back(
            {ImagesOf, "Block" + IntToStr(n), "Pictures/Block/Block" + IntToStr(n) + ".bmp", 1});
    // Bombs 1 to 3 keep frames of their own fixed size, as many as the picture holds.
    for (int n = 1; n <= 6; ++n)
        files.push_back({ImagesOf, "Bomb" + IntToStr(n),
                         "Pictures/Bomb/Bomb" + IntToStr(n) + ".bmp", n >= 4 ? 4 : 1});
    for (const char* panel : {"StartLogo", "HelpPanel", "GameOver"})
        files.push_back({LogoOf, panel, std::string("Pictures/Info/") + panel + ".BMP", 1});
    files.push_back({LogoOf, "InfoPanel", "Pictures/Border/InfoField/Panel001.BMP", 1});
    return files;
}

namespace {
// The largest picture, the boss's six frames, can be read from a file of 32 bits a pixel.
static_assert(size_t(6 * PictureFramePixels * 4) + (size_t(64) << 10) <= MaxGameFileBytes);

// Loads a picture file into an item, within its bound; the path is relative to the current
// directory.
void LoadItem(TFileSystem& files, TPictureBudget& budget, TPictureCollectionItem& item,
              const std::string& path, int64_t most) {
    std::string extension = path.substr(path.rfind('.') + 1);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::vector<uint8_t> bytes;
    try {
        bytes = files.ReadFile(path);
    } catch (const EInOutError&) {
        throw EFOpenError(FormatText("Cannot open file %s", path));
    }
    if (extension != "bmp")
        throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    item.Picture = budget.Decode(bytes, most);
    item.Restore();
}
} // namespace

void LoadPictureFiles(TFileSystem& files, const TGameImageLists& lists) {
    TPictureBudget budget(PictureSetPixels);
    for (const TPictureFile& file : PictureFiles()) {
        TPictureCollectionItem& item = file.List(lists).Find(file.Item);
        LoadItem(files, budget, item, file.Path, file.Frames * PictureFramePixels);
        if (file.Frames > 1) {
            item.PatternHeight = item.Picture.Height;
            item.PatternWidth = item.Picture.Width / file.Frames;
        }
    }
}

TGameImageLists TGameForm::ImageLists() {
    return {DXImageList, DXBonusImage, DXBorderImage, DXLogoImage, DXBossImageList};
}

void TGameForm::LoadPictures() {
    LoadPictureFiles(Platform.Files(), ImageLists());
}

void TGameForm::LoadGameData() {
    CreateScoreboard();
    ReadSettings();
    // Start values of the fields the settings do not give.
    Balls = {};
    for (int i = 1; i <= 100; ++i)
        Blocks[size_t(i)].Clear();
    Player.Clear();
    static_cast<TPlayState&>(*this) = TPlayState();
    LoadPictures();
    BuildPlayfield();
}
