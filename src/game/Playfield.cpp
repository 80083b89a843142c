// The playfield frame, the information panel, the digit rows and the ship icons.
#include "game/Game.h"

#include "game/Field.h"
#include "game/Frame.h"

#include "sprites/Border.h"
#include "sprites/PicNo.h"

#include <string>

std::array<std::array<TSpriteRef<TPicNo>, 10>, 5> DigitRows;

TPicNo* TGameForm::Ships(int i) const {
    return static_cast<TPicNo*>(Blocks[size_t(100 + i)].Get());
}

void TGameForm::CreateScoreboard() {
    for (int k = 0; k <= 9; ++k)
        for (int row = 1; row <= 4; ++row)
            DigitRows[size_t(row)][size_t(k)] = new TPicNo(DXSpriteEngine);
    for (int i = 1; i <= 5; ++i)
        Blocks[size_t(100 + i)] = new TPicNo(DXSpriteEngine);
}

namespace {
void Place(TBorder& piece, int x, int y, int z) {
    piece.X = x;
    piece.Y = y;
    piece.SetZ(z);
    piece.SetStill(); // frame pieces never move
}

// A digit cell or ship icon shows its picture at its place. It has no frames to step, so it
// rests there: the move pass passes it by and collision checks find it by place. It wakes
// only while it is moved.
void Cell(TImageSprite& cell, TPictureCollectionItem& image, int x, int y) {
    if (cell.X != x || cell.Y != y || cell.Width != image.FrameWidth() ||
        cell.Height != image.FrameHeight())
        cell.SetResting(false);
    cell.SetImage(image);
    cell.X = x;
    cell.Y = y;
    cell.SetZ(Field::PanelLayer);
    cell.SetResting(true);
}
} // namespace

void LayOutFrame(int w, int h, TDXImageList& b, TDXImageList& logo, const TFramePlace& place) {
    // A piece's place may depend on its picture's size.
    auto one = [&](const char* name, auto x, auto y, int z) {
        TPictureCollectionItem& picture = b.Find(name);
        place(picture, x(picture), y(picture), z);
    };
    using TItem = TPictureCollectionItem;
    auto at = [](int v) { return [v](TItem&) { return v; }; };
    auto width = [](TItem& p) { return p.FrameWidth(); };
    auto height = [](TItem& p) { return p.FrameHeight(); };

    one("B001", at(0), at(0), 32);
    for (int i = 0; i <= 100; ++i)
        one("B002", at(8 + 8 * i), at(0), 31);
    one(
        "B003", [&](TItem& p) { return w - 201 - width(p); }, at(0), 32);
    for (int i = 0; i < 182; ++i) {
        one("B004", at(0), at(4 + 4 * i), 31);
        one(
            "B005", [&](TItem& p) { return w - 201 - width(p); }, at(4 + 4 * i), 31);
    }
    one(
        "B006", at(0), [&](TItem& p) { return h - height(p); }, 32);
    for (int i = 0; i < 31; ++i)
        one(
            "B007", at(300 + 16 * i), [&](TItem& p) { return h - height(p); }, 31);
    one(
        "B008", [&](TItem& p) { return w - 200 - width(p); },
        [&](TItem& p) { return h - height(p); }, 32);
    one("S001", at(w - 202), at(100), 31);
    one("S002", at(w - 202), at(230), 31);
    one("S003", at(w - 202), at(400), 31);
    one("M001", at(w - 190), at(20), 31);
    one(
        "M003", [&](TItem& p) { return w - width(p); }, at(0), 31);
    one("M006", at(w - 194), at(482), 31);
    one(
        "M008", [&](TItem& p) { return w - width(p) + 1; }, at(482), 31);
    for (int i = 0; i < 23; ++i) {
        one(
            "M002", [&](TItem& p) { return w - 188 + i * width(p); }, at(20), 31);
        one(
            "M007", [&](TItem& p) { return w - 184 + i * width(p); }, at(482), 31);
    }
    for (int i = 0; i < 116; ++i) {
        one("M004", at(w - 194), at(22 + 4 * i), 31);
        one(
            "M005", [&](TItem& p) { return w - width(p) + 1; }, at(20 + 4 * i), 31);
    }
    one(
        "R001", [&](TItem& p) { return w - width(p) - 36; }, at(520), 20);
    one(
        "Copyright", [&](TItem& p) { return w - width(p) - 20; }, at(660), 20);
    place(logo.Find("InfoPanel"), w - 188, 25, 22);
}

void TGameForm::BuildPlayfield() {
    const int w = W();
    TDXImageList& b = DXBorderImage;
    LayOutFrame(w, H(), b, DXLogoImage, [&](TPictureCollectionItem& picture, int x, int y, int z) {
        auto* piece = new TBorder(DXSpriteEngine);
        piece->SetImage(picture);
        Place(*piece, x, y, z);
    });

    // Rows 2 and 3 start as 0 followed by nine blank cells.
    for (int row : {2, 3}) {
        for (int k = 1; k <= 10; ++k) {
            TPicNo* cell = DigitRows[size_t(row)][size_t(k - 1)].Get();
            if (!cell)
                continue;
            Cell(*cell, b.Find(k == 1 ? "No_0" : "No_Empty"), w - 194 + 18 * k,
                 row == 2 ? 120 : 54);
        }
    }
    ResetShips();
}

void TGameForm::ShowNumber(int row, int x, int y, const std::string& text) {
    if (row < 1 || row > 4)
        return;
    auto& cells = DigitRows[size_t(row)];
    // Only the row's ten cells are written; the cells after the number are blanked, so the
    // row reads the number alone however long the one before it was.
    const size_t n = text.size();
    for (size_t i = 0; i < n && i < cells.size(); ++i) {
        TPicNo* cell = cells[i].Get();
        TPictureCollectionItem& digit = DXBorderImage.Find(std::string("No_") + text[i]);
        if (cell)
            Cell(*cell, digit, x + 18 * int(i), y);
    }
    if (n == 0)
        return;
    for (size_t i = n; i < cells.size(); ++i)
        if (TPicNo* cell = cells[i].Get())
            Cell(*cell, DXBorderImage.Find("No_Empty"), x + 18 * int(i), y);
}

void TGameForm::ResetShips() {
    for (int i = 1; i <= 5; ++i)
        if (TPicNo* ship = Ships(i))
            Cell(*ship, DXBorderImage.Find("Ship001"), W() - 202 + 28 * i, 318);
    LifeEnergy = FullEnergy;
    GunEnergy = FullEnergy;
}
