// The metal frame around the playfield and the scoreboard: bars, walls, clamps, rails,
// corners, the header plate, the emblem and the notice.
#include "art/FrameParts.h"
#include "art/Paint.h"

#include <algorithm>

namespace FrameArt {

namespace {

using namespace Paint;

// The metal across a rail, lit from the top left: u = 0 at the lit side, 1 at the shaded side.
TRGB MetalRamp(double u) {
    if (u < 0.25)
        return Mix(MetalLight, MetalShine, u / 0.25);
    if (u < 0.6)
        return Mix(MetalShine, MetalMid, (u - 0.25) / 0.35);
    return Mix(MetalMid, MetalDark, (u - 0.6) / 0.4);
}

// Side walls are ribbed every 4 pixels down their length: a shade at the end of each rib and a
// glint at its start, on the metal only.
TRGB Ribbed(TRGB c, int row, int index, int thickness, bool innerFirst) {
    int inner = innerFirst ? 0 : thickness - 1;
    int dim = innerFirst ? 1 : thickness - 2;
    int edge = innerFirst ? thickness - 1 : 0;
    if (index == inner || index == dim || index == edge)
        return c;
    int r = ((row % 4) + 4) % 4;
    if (r == 3)
        return Shade(c, -0.22);
    if (r == 0)
        return Shade(c, 0.08);
    return c;
}

// The top bar of the playfield, four rows: lit from above, the cyan edge facing down.
TRGB TopBar(int row) {
    static const TRGB Rows[4] = {MetalMid, MetalShine, MetalDark, CyanLight};
    return Rows[std::clamp(row, 0, 3)];
}

TRGB LeftWall(int x, int y) {
    return Ribbed(RailColour(x, 8, false), y, x, 8, false);
}
TRGB RightWall(int x, int y) {
    return Ribbed(RailColour(x, 8, true), y, x, 8, true);
}

// The bottom bar, 36 rows, by screen column: a cyan lip, a lit plate with a groove of running
// lights every 16 pixels, and a dark foot. Its tiles start at x 300, so the pattern is taken
// from there for every piece of the bar to join without a seam.
TRGB BottomBar(int sx, int y) {
    const int tc = (((sx - 300) % 16) + 16) % 16;
    TRGB c;
    if (y == 0)
        return CyanLight;
    if (y == 1)
        return CyanDim;
    if (y == 2)
        return EdgeDark;
    if (y == 3)
        c = MetalShine;
    else if (y <= 13)
        c = Mix(MetalLight, MetalMid, (y - 4) / 9.0);
    else if (y == 14)
        c = Shade(MetalDark, -0.35);
    else if (y <= 20) {
        c = Mix(RGB(28, 32, 39), RGB(36, 40, 48), (y - 15) / 5.0);
        // A running light in the groove under every tile.
        if ((tc == 7 || tc == 8) && (y == 17 || y == 18))
            return (y == 17 && tc == 7) ? RGB(170, 245, 255) : RGB(40, 190, 235);
        if ((tc == 6 || tc == 9) && (y == 17 || y == 18))
            return RGB(18, 80, 104);
        return c;
    } else if (y == 21)
        c = MetalLight;
    else if (y <= 31)
        c = Mix(MetalMid, MetalDark, (y - 22) / 9.0);
    else if (y == 32)
        return RGB(38, 42, 50);
    else
        return Mix(RGB(30, 33, 40), RGB(16, 18, 22), (y - 33) / 2.0);
    // Panel seams of the plate: a dark line with a lit edge after it.
    if (y >= 4 && tc == 0)
        return Shade(c, -0.35);
    if (y >= 4 && tc == 1)
        return Shade(c, 0.18);
    return c;
}

TPicture Pixels(int w, int h, TRGB (*colour)(int, int)) {
    TPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = colour(x, y);
    return p;
}

// "B001": the top-left corner, where the top bar meets the left wall on a mitre.
TPicture TopLeftCorner() {
    return Pixels(8, 4, [](int x, int y) { return y * 8 < x * 4 ? TopBar(y) : LeftWall(x, y); });
}

// "B003": the top of the right wall, the top bar running on past it.
TPicture TopRightJoint() {
    return Pixels(8, 4, [](int x, int y) {
        if (y < 3)
            return TopBar(y);
        return x == 0 ? CyanLight : RightWall(x, y);
    });
}

// A piece of the bottom bar starting at screen column left, with a wall standing on it at
// screen columns wallLeft .. wallLeft + 7 (none when wallLeft < 0).
TPicture BottomPiece(int w, int left, int wallLeft, bool rightWall) {
    TPicture p(w, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = left + x;
            TRGB c = BottomBar(sx, y);
            if (wallLeft >= 0 && y < 3) {
                int wx = sx - wallLeft;
                // The wall's metal runs down into the bar; its cyan edge meets the bar's lip.
                if (!rightWall && wx >= 0 && wx <= 6)
                    c = LeftWall(wx, y);
                if (rightWall && wx >= 1 && wx <= 7)
                    c = RightWall(wx, y);
            }
            p.At(x, y) = c;
        }
    return p;
}

// A recessed glass window in a metal plate: shade on its top and left, light on the others.
void Recess(TPicture& p, int x, int y, int w, int h) {
    FillRect(p, x, y, w, h, MetalLight);
    FillRect(p, x, y, w - 1, h - 1, EdgeDark);
    VerticalGradient(p, x + 1, y + 1, w - 2, h - 2, GlassTop, GlassBottom);
}

// "B006": the left end of the bottom bar with the name plate and a bank of vents.
TPicture BottomLeft() {
    TPicture p = BottomPiece(300, 0, 0, false);
    Recess(p, 18, 6, 122, 25);
    DrawTextGlow(p, 33, 10, "BOUNCERO", 13, TFontStyle::Bold, RGB(200, 246, 255), RGB(0, 150, 210),
                 3);
    // Two amber status lamps beside the name.
    ShadedSphere(p, 150, 13.5, 3, AmberLit);
    ShadedSphere(p, 150, 23.5, 3, RGB(120, 70, 10));
    for (int k = 0; k < 14; ++k) {
        int vx = 166 + 9 * k;
        FillRect(p, vx, 8, 4, 21, RGB(18, 20, 25));
        FillRect(p, vx, 8, 4, 1, EdgeDark);
        FillRect(p, vx + 4, 8, 1, 21, MetalShine);
        FillRect(p, vx, 29, 5, 1, MetalShine);
    }
    return p;
}

// "S001" .. "S003": clamps that tie the right wall to the scoreboard, with a cyan sight glass.
TPicture Clamp(int h) {
    TPicture p(10, h, EdgeDark);
    BevelRect(p, 0, 1, 10, h - 2, MetalMid, 1);
    FillRect(p, 0, 0, 10, 1, EdgeDark);
    FillRect(p, 0, h - 1, 10, 1, EdgeDark);
    ShadedSphere(p, 4, 5, 2.2, MetalLight);
    ShadedSphere(p, 4, h - 5, 2.2, MetalLight);
    FillRect(p, 2, 9, 5, h - 18, EdgeDark);
    FillRect(p, 3, 10, 3, h - 20, CyanDim);
    FillRect(p, 3, 10, 2, h - 20, CyanLight);
    FillRect(p, 3, 10, 1, h - 20, RGB(190, 250, 255));
    return p;
}

// The rails of the scoreboard are 8 pixels thick, the bottom one 12.
TRGB TopRail(int y) {
    return RailColour(y, 8, false);
}
TRGB LeftRail(int x, int y) {
    return Ribbed(RailColour(x, 8, false), y, x, 8, false);
}
TRGB RightRail(int x, int y) {
    return Ribbed(RailColour(x, 8, true), y, x, 8, true);
}
TRGB BottomRail(int y) {
    return RailColour(y, 12, true);
}

// "M001": where the top rail meets the left rail; the piece sits 4 pixels into the left rail.
TPicture BoardTopLeft() {
    return Pixels(8, 8, [](int x, int y) {
        int ix = x + 4; // column in the left rail
        if (ix + y < 2)
            return RGB(0, 0, 0);
        return (ix >= 8 || y < ix) ? TopRail(y) : LeftRail(ix, y);
    });
}

// "M006": the bottom-left corner, left rail on the 12-pixel bottom rail.
TPicture BoardBottomLeft() {
    return Pixels(12, 12, [](int x, int y) {
        int fromBottom = 11 - y;
        if (x + fromBottom < 2)
            return RGB(0, 0, 0);
        if (x >= 8 || fromBottom * 8 < x * 12)
            return BottomRail(y);
        return LeftRail(x, y + 2);
    });
}

// "M008": the bottom-right corner; the right rail starts 4 pixels into the piece.
TPicture BoardBottomRight() {
    const TRGB key = RGB(0, 1, 1);
    TPicture p = Pixels(12, 12, [](int x, int y) {
        int ix = x - 4, fromBottom = 11 - y, fromRight = 7 - ix;
        if (ix < 0 || fromBottom * 8 < fromRight * 12)
            return BottomRail(y);
        return RightRail(ix, y + 2);
    });
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            p.At(x, y) = OffKey(p.At(x, y), key);
    // The outermost corner is cut off.
    p.At(11, 11) = key;
    p.At(10, 11) = key;
    p.At(11, 10) = key;
    return p;
}

// "M003": the header plate over the top right of the scoreboard, its lower 8 rows the top rail.
TPicture HeaderPlate() {
    TPicture p(152, 28, RGB(0, 0, 0));
    for (int y = 20; y < 28; ++y)
        for (int x = 0; x < 152; ++x)
            p.At(x, y) = TopRail(y - 20);
    // A plate with a slanted left end, lit from the top left.
    std::vector<TPointF> outline = {{22, 0}, {152, 0}, {152, 20}, {2, 20}};
    FillPolygon(p, outline, EdgeDark);
    std::vector<TPointF> face = {{23.5, 1}, {152, 1}, {152, 19}, {5, 19}};
    FillPolygon(p, face, MetalShine);
    std::vector<TPointF> body = {{25, 2.5}, {152, 2.5}, {152, 19}, {7.5, 19}};
    FillShape(
        p, 0, 0, 152, 20,
        [&body](double x, double y) {
            bool in = false;
            for (size_t i = 0, j = body.size() - 1; i < body.size(); j = i++)
                if ((body[i].Y > y) != (body[j].Y > y) &&
                    x < body[i].X +
                            (y - body[i].Y) * (body[j].X - body[i].X) / (body[j].Y - body[i].Y))
                    in = !in;
            return in;
        },
        MetalMid);
    VerticalGradient(p, 30, 3, 122, 16, Shade(MetalMid, 0.12), Shade(MetalMid, -0.2));
    FillPolygon(p, {{10, 19}, {30, 3}, {30, 19}}, Shade(MetalMid, -0.05));
    // An engraved window with the game's name in cyan light.
    Recess(p, 34, 4, 112, 14);
    DrawTextGlow(p, 48, 3, "BOUNCERO", 12, TFontStyle::Bold, RGB(210, 250, 255), RGB(0, 160, 220),
                 2);
    ShadedSphere(p, 22, 13, 2.2, MetalLight);
    return p;
}

// "R001": the emblem, a B on a hexagonal badge with swept wings, standing on a pylon. Only its
// top 44 rows show above the bottom bar; the rest stands behind it.
TPicture Emblem() {
    TPicture p(128, 124, RGB(0, 0, 0));
    // The pylon behind the badge.
    FillPolygon(p, {{46, 30}, {82, 30}, {72, 122}, {56, 122}}, EdgeDark);
    FillPolygon(p, {{48, 30}, {80, 30}, {71, 121}, {57, 121}}, MetalDark);
    FillPolygon(p, {{48, 30}, {62, 30}, {62, 121}, {57, 121}}, MetalMid);
    Line(p, 64, 44, 64, 118, 2, CyanLight);
    // Wings: three chrome strokes on each side, swept back.
    for (int k = 0; k < 3; ++k) {
        double y = 11 + 8 * k, len = 40 - 8 * k;
        TRGB c = Mix(MetalShine, MetalMid, k / 2.0);
        FillPolygon(p, {{42, y}, {42 - len, y + 2}, {42 - len + 6, y + 6}, {42, y + 6}}, c);
        FillPolygon(p, {{86, y}, {86 + len, y + 2}, {86 + len - 6, y + 6}, {86, y + 6}}, c);
        Line(p, 42 - len + 2, y + 2.2, 42, y + 1, 1, CyanLight, 0.8);
        Line(p, 86, y + 1, 86 + len - 2, y + 2.2, 1, CyanLight, 0.8);
    }
    // The hexagonal badge.
    auto hex = [](double cx, double cy, double r) {
        const double s = r * 0.866;
        return std::vector<TPointF>{{cx - r / 2, cy - s}, {cx + r / 2, cy - s}, {cx + r, cy},
                                    {cx + r / 2, cy + s}, {cx - r / 2, cy + s}, {cx - r, cy}};
    };
    FillPolygon(p, hex(64, 22, 24), EdgeDark);
    FillPolygon(p, hex(64, 22, 23), MetalShine);
    FillPolygon(p, hex(65, 23, 22), MetalDark);
    FillPolygon(p, hex(64.5, 22.5, 21), MetalMid);
    FillPolygon(p, hex(64, 22, 17.5), EdgeDark);
    FillPolygon(p, hex(64, 22, 16.5), GlassTop);
    Glow(p, 64, 22, 16, RGB(0, 130, 190), 0.45);
    int bw = TextWidth("B", 24, TFontStyle::Bold);
    DrawTextGlow(p, 64 - bw / 2, 8, "B", 24, TFontStyle::Bold, RGB(220, 252, 255), RGB(0, 190, 255),
                 3);
    return p;
}

// "Copyright": the notice, below the visible screen at 800 x 600.
TPicture Notice() {
    TPicture p(168, 36, RGB(0, 0, 0));
    FillRoundRect(p, 0, 0, 168, 36, 6, MetalDark);
    FillRoundRect(p, 1, 1, 166, 34, 5, GlassBottom);
    DrawTextCentered(p, 84, 3, "\xC2\xA9 Bouncero", 13, TFontStyle::Bold, LabelInk);
    DrawTextCentered(p, 84, 19, "all art made by code", 11, TFontStyle::Regular,
                     RGB(120, 140, 160));
    return p;
}

TArtImage Item(const char* name, TPicture picture, bool transparent, TRGB key) {
    TArtImage item;
    item.Name = name;
    item.Picture = std::move(picture);
    item.Transparent = transparent;
    item.TransparentColor = key;
    return item;
}

// Every shown pixel of a keyed piece is kept off its key.
TPicture Keyed(TPicture p, TRGB key) {
    for (TRGB& c : p.Pixels)
        c = OffKey(c, key);
    return p;
}

} // namespace

TRGB RailColour(int index, int thickness, bool innerFirst) {
    if (thickness < 3)
        return MetalMid;
    const int inner = innerFirst ? 0 : thickness - 1;
    const int edge = innerFirst ? thickness - 1 : 0;
    if (index == inner)
        return CyanLight;
    if (index == edge)
        return EdgeDark;
    const bool dim = thickness >= 6;
    if (dim && index == (innerFirst ? 1 : thickness - 2))
        return CyanDim;
    // The metal between: first to last pixel of it.
    const int first = innerFirst ? (dim ? 2 : 1) : 1;
    const int last = innerFirst ? thickness - 2 : (dim ? thickness - 3 : thickness - 2);
    const double u = last > first ? double(index - first) / (last - first) : 0.5;
    return MetalRamp(u);
}

std::vector<TArtImage> BorderImages() {
    const TRGB black = RGB(0, 0, 0);
    std::vector<TArtImage> items;
    items.push_back(Item("B001", TopLeftCorner(), false, black));
    items.push_back(Item("B002", Pixels(8, 4, [](int, int y) { return TopBar(y); }), false, black));
    items.push_back(Item("B003", TopRightJoint(), false, black));
    items.push_back(Item("B004", Pixels(8, 4, LeftWall), false, black));
    items.push_back(Item("B005", Pixels(8, 4, RightWall), false, black));
    items.push_back(Item("B006", BottomLeft(), false, black));
    // B007 tiles from x 300; B008 stands at x 568 under the right wall (x 591).
    items.push_back(Item("B007", BottomPiece(16, 300, -1, false), false, black));
    items.push_back(Item("B008", BottomPiece(32, 568, 591, true), false, black));
    items.push_back(Item("S001", Clamp(44), false, black));
    items.push_back(Item("S002", Clamp(96), false, black));
    items.push_back(Item("S003", Clamp(44), false, black));
    items.push_back(Item("M001", BoardTopLeft(), true, black));
    items.push_back(Item("M002", Keyed(Pixels(4, 8, [](int, int y) { return TopRail(y); }), black),
                         true, black));
    items.push_back(Item("M003", HeaderPlate(), true, black));
    // The left rail's tiles start at y 22, the right rail's at y 20.
    items.push_back(
        Item("M004", Keyed(Pixels(8, 4, [](int x, int y) { return LeftRail(x, y + 2); }), black),
             true, black));
    items.push_back(
        Item("M005", Keyed(Pixels(8, 4, RightRail), RGB(29, 30, 30)), true, RGB(29, 30, 30)));
    items.push_back(Item("M006", BoardBottomLeft(), true, black));
    items.push_back(
        Item("M007", Keyed(Pixels(8, 12, [](int, int y) { return BottomRail(y); }), RGB(0, 1, 1)),
             true, RGB(0, 1, 1)));
    items.push_back(Item("M008", BoardBottomRight(), true, RGB(0, 1, 1)));
    items.push_back(Item("R001", Emblem(), true, black));
    items.push_back(Item("Copyright", Notice(), true, black));
    return items;
}

} // namespace FrameArt
