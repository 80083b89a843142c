// The game's pictures for the editor.
#include "editor/EditorPictures.h"

#include "art/Paint.h"
#include "engine/Convert.h"
#include "engine/FileSystem.h"
#include "engine/SpriteEngine.h"
#include "game/Field.h"
#include "game/Frame.h"

namespace {

// Frame 0 of an item darkened to a third, its transparent pixels kept.
TSurface Ghost(const TPictureCollectionItem& item) {
    TPicture picture(item.FrameWidth(), item.FrameHeight());
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            const TRGB c = item.Picture.At(x, y);
            picture.At(x, y) = item.Transparent && c == item.TransparentColor
                                   ? c
                                   : Paint::OffKey(Paint::Mix(0, c, 0.38), item.TransparentColor);
        }
    TSurface surface;
    surface.Assign(picture, item.Transparent, item.TransparentColor);
    return surface;
}

} // namespace

TEditorPictures::TEditorPictures(const std::string& pictureDir) {
    const TGameImageLists lists{Images, Bonus, Border, Logo, Boss};
    AddImageItems(lists);
    TFileSystem files;
    files.CurrentDirectory = pictureDir;
    LoadPictureFiles(files, lists);

    // The frame as the game's sprite engine draws it, the pieces in the game's order and Z.
    FBackdrop = TSurface(Field::DisplayWidth, Field::DisplayHeight);
    TSpriteEngine engine;
    engine.Surface = &FBackdrop;
    const TPictureCollectionItem* panel = &Logo.Find("InfoPanel");
    LayOutFrame(Field::DisplayWidth, Field::DisplayHeight, Border, Logo,
                [&](TPictureCollectionItem& picture, int x, int y, int z) {
                    if (&picture == panel) {
                        PanelX = x;
                        PanelY = y;
                        PanelWidth = picture.FrameWidth();
                        PanelHeight = picture.FrameHeight();
                        return;
                    }
                    auto* piece = new TImageSprite(engine);
                    piece->SetImage(picture);
                    piece->X = x;
                    piece->Y = y;
                    piece->SetZ(z);
                });
    FBackdrop.Fill(0);
    engine.DrawAll();

    for (int kind = 1; kind <= 9; ++kind) {
        FBlocks[size_t(kind)] = &Images.Find("Block" + IntToStr(kind));
        FGhosts[size_t(kind)] = Ghost(*FBlocks[size_t(kind)]);
    }
    FGhostPaddle = Ghost(Images.Find("Player1"));
}

TBlockSizes TEditorPictures::BlockSizes() const {
    TBlockSizes sizes{};
    for (int kind = 1; kind <= 9; ++kind)
        sizes[size_t(kind)] = {FBlocks[size_t(kind)]->FrameWidth(),
                               FBlocks[size_t(kind)]->FrameHeight()};
    return sizes;
}

void DrawItem(TSurface& target, const TPictureCollectionItem& item, int x, int y) {
    int ox = 0, oy = 0;
    item.FrameOrigin(0, ox, oy);
    target.Draw(item.Surface(), ox, oy, item.FrameWidth(), item.FrameHeight(), x, y);
}
