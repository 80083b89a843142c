// The image and sound lists: built-in items, the picture files, and playing a sound.
#include "game/Game.h"

#include "art/Art.h"
#include "engine/Convert.h"
#include "engine/Errors.h"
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
// Loads a picture file into an item; the path is relative to the current directory.
void LoadItem(TFileSystem& files, TPictureCollectionItem& item, const std::string& path) {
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
    item.Picture = DecodeBitmap(bytes);
    item.Restore();
}
} // namespace

void LoadPictureFiles(TFileSystem& files, const TGameImageLists& lists) {
    for (int n = 1; n <= 5; ++n) {
        TPictureCollectionItem& item = lists.Images.Find("Player" + IntToStr(n));
        LoadItem(files, item, "Pictures/Player/Player" + IntToStr(n) + ".bmp");
        item.PatternHeight = item.Picture.Height;
        item.PatternWidth = item.Picture.Width / 4;
    }
    {
        TPictureCollectionItem& item = lists.Boss.Find("Boss1");
        LoadItem(files, item, "Pictures/Boss/Boss1.bmp");
        item.PatternHeight = item.Picture.Height;
        item.PatternWidth = item.Picture.Width / 6;
    }
    LoadItem(files, lists.Images.Find("Ball1"), "Pictures/Ball/Ball1.bmp");
    for (int n = 1; n <= 10; ++n)
        LoadItem(files, lists.Images.Find("Block" + IntToStr(n)),
                 "Pictures/Block/Block" + IntToStr(n) + ".bmp");
    for (int n = 1; n <= 6; ++n) {
        TPictureCollectionItem& item = lists.Images.Find("Bomb" + IntToStr(n));
        LoadItem(files, item, "Pictures/Bomb/Bomb" + IntToStr(n) + ".bmp");
        if (n >= 4) {
            item.PatternHeight = item.Picture.Height;
            item.PatternWidth = item.Picture.Width / 4;
        }
    }
    LoadItem(files, lists.Logo.Find("StartLogo"), "Pictures/Info/StartLogo.BMP");
    LoadItem(files, lists.Logo.Find("HelpPanel"), "Pictures/Info/HelpPanel.BMP");
    LoadItem(files, lists.Logo.Find("GameOver"), "Pictures/Info/GameOver.BMP");
    LoadItem(files, lists.Logo.Find("InfoPanel"), "Pictures/Border/InfoField/Panel001.BMP");
}

void TGameForm::LoadPictures() {
    LoadPictureFiles(Platform.Files(),
                     {DXImageList, DXBonusImage, DXBorderImage, DXLogoImage, DXBossImageList});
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
