// The scoreboard's pieces: seven-segment amber digits, the blank cell, the minus sign and the
// ship icons for the lives.
#include "art/FrameParts.h"
#include "art/Paint.h"

#include <string>

namespace FrameArt {

namespace {

using namespace Paint;

// Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left),
// f (upper left), g (middle) as bits 0 to 6.
int SegmentsOf(char c) {
    static const int Digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= '0' && c <= '9')
        return Digits[c - '0'];
    if (c == '-')
        return 0x40;
    return 0;
}

// The cell's geometry: the glyph keeps to columns 0 to 17, since the next cell stands 18 to
// the right and covers the rest.
constexpr double Left = 3.6, Right = 14.4, Top = 4.5, Middle = 14, Bottom = 23.5;
constexpr double Gap = 0.7, Slant = 0.1;

std::vector<TPointF> Segment(int index, double x, double y, double thickness) {
    const double h = thickness / 2;
    auto slant = [&](double px, double py) {
        return TPointF{x + px + Slant * (Middle - py), y + py};
    };
    auto across = [&](double y0, double xa, double xb) {
        return std::vector<TPointF>{slant(xa, y0), slant(xa + h, y0 - h), slant(xb - h, y0 - h),
                                    slant(xb, y0), slant(xb - h, y0 + h), slant(xa + h, y0 + h)};
    };
    auto down = [&](double x0, double ya, double yb) {
        return std::vector<TPointF>{slant(x0, ya), slant(x0 + h, ya + h), slant(x0 + h, yb - h),
                                    slant(x0, yb), slant(x0 - h, yb - h), slant(x0 - h, ya + h)};
    };
    switch (index) {
    case 0:
        return across(Top, Left + Gap, Right - Gap);
    case 1:
        return down(Right, Top + Gap, Middle - Gap);
    case 2:
        return down(Right, Middle + Gap, Bottom - Gap);
    case 3:
        return across(Bottom, Left + Gap, Right - Gap);
    case 4:
        return down(Left, Middle + Gap, Bottom - Gap);
    case 5:
        return down(Left, Top + Gap, Middle - Gap);
    default:
        return across(Middle, Left + Gap, Right - Gap);
    }
}

// A ship icon's paddle: a silver capsule with a cyan canopy over two engine glows.
void DrawShip(TPicture& p) {
    Glow(p, 8.5, 17, 4.5, CyanLight, 0.7);
    Glow(p, 19.5, 17, 4.5, CyanLight, 0.7);
    FillEllipse(p, 8.5, 16.2, 2.2, 1.4, RGB(170, 245, 255));
    FillEllipse(p, 19.5, 16.2, 2.2, 1.4, RGB(170, 245, 255));
    FillRoundRect(p, 2, 8, 24, 8, 4, EdgeDark);
    FillRoundRect(p, 3, 9, 22, 6, 3, MetalMid);
    FillRoundRect(p, 3, 9, 21, 4, 2, MetalShine);
    FillRoundRect(p, 4.5, 9.5, 18, 1.6, 0.8, RGB(235, 242, 250));
    FillRoundRect(p, 10, 11, 8, 2.4, 1.2, CyanLight);
}

void DrawShipOutline(TPicture& p) {
    const TRGB line = RGB(98, 112, 132);
    FillRoundRect(p, 2, 8, 24, 8, 4, line);
    FillRoundRect(p, 3.2, 9.2, 21.6, 5.6, 2.8, RGB(0, 0, 0));
    FillRoundRect(p, 10, 11, 8, 2.4, 1.2, RGB(40, 52, 64));
}

TArtImage TealItem(const std::string& name, TPicture p) {
    ApplyKey(p, RGB(0, 0, 0), Teal);
    TArtImage item;
    item.Name = name;
    item.Picture = std::move(p);
    item.Transparent = true;
    item.TransparentColor = Teal;
    return item;
}

} // namespace

void DrawDigitCell(TPicture& p, int x, int y, char c) {
    const int lit = SegmentsOf(c);
    for (int s = 0; s < 7; ++s)
        if (!(lit & (1 << s)))
            FillPolygon(p, Segment(s, x, y, 3), AmberUnlit);
    for (int s = 0; s < 7; ++s)
        if (lit & (1 << s))
            FillPolygon(p, Segment(s, x, y, 4.6), AmberLit, 0.22);
    for (int s = 0; s < 7; ++s)
        if (lit & (1 << s)) {
            FillPolygon(p, Segment(s, x, y, 3), AmberLit);
            FillPolygon(p, Segment(s, x, y, 1.2), AmberCore, 0.85);
        }
}

TPicture ShipIcon(bool empty) {
    TPicture p(28, 24, RGB(0, 0, 0));
    if (empty)
        DrawShipOutline(p);
    else
        DrawShip(p);
    return p;
}

std::vector<TArtImage> ScoreImages() {
    std::vector<TArtImage> items;
    for (char c = '0'; c <= '9'; ++c) {
        TPicture p(24, 28, RGB(0, 0, 0));
        DrawDigitCell(p, 0, 0, c);
        items.push_back(TealItem(std::string("No_") + c, std::move(p)));
    }
    // The blank cell shows nothing at all: the panel's own dark segments show through it.
    items.push_back(TealItem("No_Empty", TPicture(24, 28, RGB(0, 0, 0))));
    TPicture minus(24, 28, RGB(0, 0, 0));
    DrawDigitCell(minus, 0, 0, '-');
    items.push_back(TealItem("No_-", std::move(minus)));
    items.push_back(TealItem("Ship001", ShipIcon(false)));
    items.push_back(TealItem("Empty_Ship", ShipIcon(true)));
    return items;
}

} // namespace FrameArt
