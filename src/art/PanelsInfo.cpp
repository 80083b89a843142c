// The information panel of the scoreboard: dark glass with engraved labels and the wells that
// the digits, ship icons and energy bars are drawn into.
#include "art/FrameParts.h"
#include "art/Paint.h"

#include <string>

namespace FrameArt {

namespace {

using namespace Paint;

// The panel stands at screen 612, 25; everything below is placed by screen position.
constexpr int PanelX = 612, PanelY = 25, PanelW = 182, PanelH = 463;

// A well and a label placed by screen position.
void Well(TPicture& p, int sx, int sy, int w, int h) {
    PanelWell(p, sx - PanelX, sy - PanelY, w, h);
}

void Label(TPicture& p, int sy, const std::string& text) {
    PanelLabel(p, sy - PanelY, text);
}

// A row of digit cells at screen y: the well and the dark segments of every cell.
void DigitRow(TPicture& p, int sy, const std::string& label) {
    Label(p, sy - 19, label);
    Well(p, 619, sy - 3, 173, 34);
    for (int k = 0; k < 9; ++k)
        DrawDigitCell(p, 624 + 18 * k - PanelX, sy - PanelY, ' ');
}

// An energy bar's well (the bar grows leftward from x 782, at most 153 long) with a scale
// under it showing where the bar turns olive and red.
void EnergyRow(TPicture& p, int sy, const std::string& label) {
    Label(p, sy - 20, label);
    Well(p, 627, sy - 2, 157, 14);
    for (int k = 0; k <= 9; ++k)
        FillRect(p, 782 - 17 * k - PanelX, sy + 1 - PanelY, 1, 8, RGB(18, 23, 31));
    const int y = sy + 15 - PanelY;
    FillRect(p, 732 - PanelX, y, 50, 2, RGB(34, 110, 40));
    FillRect(p, 662 - PanelX, y, 70, 2, RGB(104, 104, 24));
    FillRect(p, 629 - PanelX, y, 33, 2, RGB(130, 34, 30));
}

} // namespace

void PanelWell(TPicture& p, int x, int y, int w, int h) {
    FillRect(p, x - 1, y - 1, w + 2, h + 2, RGB(40, 50, 64));
    FillRect(p, x - 1, y - 1, w + 1, h + 1, RGB(6, 8, 12));
    FillRect(p, x, y, w, h, WellFloor);
    FillRect(p, x, y, w, 1, RGB(12, 15, 21));
}

void PanelLabel(TPicture& p, int y, const std::string& text) {
    FillRect(p, 6, y + 3, 2, 9, CyanLight);
    FillRect(p, 8, y + 3, 1, 9, CyanDim);
    DrawTextShadowed(p, 12, y, text, 12, TFontStyle::Bold, LabelInk, RGB(4, 5, 8));
    const int end = 12 + TextWidth(text, 12, TFontStyle::Bold) + 6;
    FillRect(p, end, y + 8, p.Width - 4 - end, 1, RGB(36, 46, 60));
    FillRect(p, end, y + 9, p.Width - 4 - end, 1, RGB(12, 15, 21));
}

TPicture PanelGlass(int w, int h) {
    TPicture p(w, h);
    VerticalGradient(p, 0, 0, w, h, GlassTop, GlassBottom);
    // Faint scan lines and a diagonal sheen across the glass.
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = Shade(p.At(x, y), -0.12);
    FillPolygon(p, {{0, 0}, {90, 0}, {0, 150}}, RGB(120, 170, 220), 0.05);
    FillPolygon(p, {{110, 0}, {130, 0}, {0, 216}, {0, 183}}, RGB(120, 170, 220), 0.03);
    return p;
}

TPicture InfoPanel() {
    TPicture p = PanelGlass(PanelW, PanelH);

    DigitRow(p, 54, "SCORE");
    DigitRow(p, 120, "BLOCKS");
    DigitRow(p, 186, "LEVEL");
    DigitRow(p, 252, "BEST");

    Label(p, 299, "SHIPS");
    Well(p, 621, 315, 150, 30);
    for (int i = 1; i <= 5; ++i) {
        const int x = 626 + 28 * (i - 1) - PanelX;
        FillRect(p, x + 4, 318 + 20 - PanelY, 20, 1, RGB(20, 28, 38));
    }

    EnergyRow(p, 385, "GUN");
    EnergyRow(p, 451, "LIFE");

    // Black is the panel's transparent colour: nothing of the glass may be black.
    for (TRGB& c : p.Pixels)
        if (c == RGB(0, 0, 0))
            c = WellFloor;
    return p;
}

} // namespace FrameArt
