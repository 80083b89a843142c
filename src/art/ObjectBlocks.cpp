// The ten block pictures. Each kind has its own colour and its own pattern or icon, so that
// kinds can be told apart without colour; the sturdier kinds have heavier bevels and borders.
// Outlines are whole-number rounded rectangles (gun 3's shots test blocks pixel by pixel).
#include "art/ObjectMask.h"
#include "art/ObjectPictures.h"
#include "art/Paint.h"

#include <cmath>

namespace ObjectArt {

namespace {

constexpr int W = BlockWidth, H = BlockHeight;
constexpr TRGB Black = RGB(0, 0, 0);
constexpr double CX = W / 2.0, CY = H / 2.0;

// The brick itself: a rounded, bevelled plate lit from the top left, with a soft sheen across
// its upper half.
void Brick(TPicture& p, TRGB face, int bevel, double sheen = 0.16) {
    Paint::BevelRoundRect(p, 0, 0, W, H, 3, face, bevel);
    Paint::FillRoundRect(p, bevel + 1, bevel + 1, W - 2 * bevel - 2, (H - 2 * bevel) / 2.0 - 1, 2,
                         RGB(255, 255, 255), sheen);
}

// An engraved line: dark, with a light edge below it.
void Groove(TPicture& p, int x, int y, int w, TRGB face) {
    Paint::FillRect(p, x, y, w, 1, Paint::Shade(face, -0.55));
    Paint::FillRect(p, x, y + 1, w, 1, Paint::Shade(face, 0.35));
}

// A small round stud lit from the top left.
void Rivet(TPicture& p, double x, double y) {
    Paint::FillCircle(p, x + 0.4, y + 0.5, 1.8, RGB(40, 44, 50));
    Paint::ShadedSphere(p, x, y, 1.6, RGB(190, 196, 204));
}

void Kind1(TPicture& p) {
    Brick(p, RGB(52, 118, 236), 2, 0.22);
}

void Kind2(TPicture& p) {
    const TRGB face = RGB(44, 172, 76);
    Brick(p, face, 2);
    // A deep groove along the middle: shadowed top edge, dark floor, lit lower edge.
    Paint::FillRect(p, 4, 8, W - 8, 1, Paint::Shade(face, -0.7));
    Paint::FillRect(p, 4, 9, W - 8, 2, Paint::Shade(face, -0.5));
    Paint::FillRect(p, 4, 11, W - 8, 1, Paint::Shade(face, 0.5));
}

void Kind3(TPicture& p) {
    const TRGB face = RGB(236, 162, 30);
    Brick(p, face, 2);
    // A second border inside the first: a sunken channel, then a raised inner plate.
    Paint::FrameRect(p, 4, 4, W - 8, H - 8, Paint::Shade(face, -0.5));
    Paint::FrameRect(p, 5, 5, W - 10, H - 10, Paint::Shade(face, 0.45));
    Paint::FillRect(p, 6, 6, W - 12, H - 12, Paint::Shade(face, 0.05));
    Paint::FrameRect(p, 6, 6, W - 12, H - 12, Paint::Shade(face, -0.12));
}

void Kind4(TPicture& p) {
    Brick(p, RGB(206, 38, 38), 2);
    // The bomb icon: a dark round bomb with a burning fuse.
    Paint::FillCircle(p, CX + 0.6, CY + 2.1, 5.6, RGB(90, 10, 10));
    Paint::ShadedSphere(p, CX, CY + 1.5, 5.2, RGB(58, 58, 70));
    Paint::FillRect(p, int(CX) - 1, 3, 3, 3, RGB(110, 112, 120));
    Paint::Line(p, CX + 0.5, 3.5, CX + 4, 1.8, 1.1, RGB(230, 200, 150));
    Paint::Glow(p, CX + 4.5, 2.2, 3.2, RGB(255, 220, 80), 1);
    Paint::FillCircle(p, CX + 4.5, 2.2, 0.9, RGB(255, 255, 220));
}

void Kind5(TPicture& p) {
    const TRGB face = RGB(150, 158, 170);
    Paint::BevelRoundRect(p, 0, 0, W, H, 3, face, 3);
    // Brushed steel: fine horizontal streaks.
    for (int y = 4; y < H - 4; ++y)
        for (int x = 4; x < W - 4; ++x)
            Paint::Blend(p, x, y, Paint::Noise(x / 4, y, 55) < 0.5 ? RGB(255, 255, 255) : Black,
                         0.06);
    // Plates joined by seams, riveted at the corners and along the middle.
    Groove(p, 19, 4, 1, face);
    Groove(p, 38, 4, 1, face);
    for (int x : {19, 38})
        Paint::FillRect(p, x, 4, 1, H - 8, Paint::Shade(face, -0.5));
    for (int x : {20, 39})
        Paint::FillRect(p, x, 4, 1, H - 8, Paint::Shade(face, 0.3));
    for (double x : {6.5, 28.5, 50.5})
        for (double y : {6.0, 14.0})
            Rivet(p, x, y);
}

void Kind6(TPicture& p) {
    const TRGB face = RGB(146, 66, 214);
    Paint::BevelRoundRect(p, 0, 0, W, H, 3, face, 3);
    // Crystal facets: eight triangles around the centre, each turned its own way to the light.
    const double l = 4, r = W - 4, t = 4, b = H - 4;
    const Paint::TPointF c{CX, CY};
    const Paint::TPointF ring[8] = {{l, t}, {CX, t}, {r, t}, {r, CY},
                                    {r, b}, {CX, b}, {l, b}, {l, CY}};
    const double light[8] = {0.55, 0.3, -0.1, -0.4, -0.6, -0.35, 0.05, 0.38};
    for (int i = 0; i < 8; ++i)
        Paint::FillPolygon(p, {c, ring[i], ring[(i + 1) % 8]}, Paint::Shade(face, light[i]));
    for (int i = 0; i < 8; ++i)
        Paint::Line(p, CX, CY, ring[i].X, ring[i].Y, 0.6, RGB(235, 200, 255), i % 2 ? 0.35 : 0.7);
    Paint::FillCircle(p, CX - 5, CY - 2.5, 1.2, RGB(255, 255, 255), 0.9);
}

void Kind7(TPicture& p) {
    const TRGB face = RGB(234, 190, 46), ink = RGB(96, 52, 8);
    Paint::BevelRoundRect(p, 0, 0, W, H, 3, face, 3);
    Paint::FillRoundRect(p, 4, 4, W - 8, (H - 8) / 2.0, 2, RGB(255, 255, 255), 0.18);
    // The gun sight: a ring, cross hairs broken at the centre and a red dot.
    Paint::FillRing(p, CX, CY, 6.6, 5.2, ink);
    Paint::Line(p, CX - 11, CY, CX - 3, CY, 1.2, ink);
    Paint::Line(p, CX + 3, CY, CX + 11, CY, 1.2, ink);
    Paint::Line(p, CX, CY - 8, CX, CY - 3, 1.2, ink);
    Paint::Line(p, CX, CY + 3, CX, CY + 8, 1.2, ink);
    Paint::FillCircle(p, CX, CY, 1.5, RGB(230, 30, 20));
    // Riveted corners: this one takes five hits.
    for (double x : {5.5, W - 5.5})
        for (double y : {5.5, H - 5.5})
            Rivet(p, x, y);
}

void Kind8(TPicture& p) {
    Brick(p, RGB(240, 112, 176), 2);
    // The cherry icon: two cherries on joined stems with a leaf.
    const TRGB stem = RGB(40, 120, 30);
    Paint::Line(p, CX + 1, 3.5, CX - 3.5, 10.5, 1.1, stem);
    Paint::Line(p, CX + 1, 3.5, CX + 4, 11, 1.1, stem);
    Paint::FillPolygon(p, {{CX + 1, 3.5}, {CX + 5, 2.2}, {CX + 8, 3.6}, {CX + 4, 4.8}},
                       RGB(60, 170, 50));
    Paint::FillCircle(p, CX - 3.8, 13.6, 3.9, RGB(110, 10, 30));
    Paint::ShadedSphere(p, CX - 4.2, 13.2, 3.5, RGB(215, 20, 45));
    Paint::FillCircle(p, CX + 4.2, 14.1, 3.9, RGB(110, 10, 30));
    Paint::ShadedSphere(p, CX + 3.8, 13.7, 3.5, RGB(200, 15, 40));
}

void Kind9(TPicture& p) {
    // Thin glass: a dark tinted pane with a bright rim, a sheen, and cracks from a chip.
    Paint::FillRoundRect(p, 0, 0, W, H, 3, RGB(150, 220, 235));
    Paint::FillRoundRect(p, 1, 1, W - 2, H - 2, 2, RGB(28, 62, 76));
    Paint::VerticalGradient(p, 2, 2, W - 4, H - 4, RGB(48, 96, 112), RGB(22, 48, 60));
    Paint::Line(p, 8, 16, 18, 3, 3, RGB(255, 255, 255), 0.16);
    Paint::Line(p, 15, 17, 23, 6, 1.5, RGB(255, 255, 255), 0.12);
    const TRGB crack = RGB(215, 245, 255);
    const double ox = 37, oy = 8;
    Paint::Line(p, ox, oy, 44, 3, 0.8, crack);
    Paint::Line(p, ox, oy, 47, 11, 0.8, crack);
    Paint::Line(p, 47, 11, 54, 15, 0.7, crack);
    Paint::Line(p, ox, oy, 31, 15, 0.8, crack);
    Paint::Line(p, 31, 15, 27, 18, 0.7, crack);
    Paint::Line(p, ox, oy, 29, 5, 0.7, crack);
    Paint::Line(p, 40, 14, 42, 17.5, 0.6, crack, 0.8);
    Paint::FillCircle(p, ox, oy, 1.3, RGB(255, 255, 255));
}

void Kind10(TPicture& p) {
    const TRGB face = RGB(32, 172, 162);
    Brick(p, face, 2);
    // Bold chevrons pointing right, lit on their upper arms.
    for (int k = 0; k < 4; ++k) {
        double x = 10 + k * 10;
        Paint::Line(p, x, 4.5, x + 6, CY, 2.6, Paint::Shade(face, 0.65));
        Paint::Line(p, x + 6, CY, x, H - 4.5, 2.6, Paint::Shade(face, -0.55));
    }
}

} // namespace

TPicture Block(int kind) {
    TPicture p(W, H, Black);
    switch (kind) {
    case 1:
        Kind1(p);
        break;
    case 2:
        Kind2(p);
        break;
    case 3:
        Kind3(p);
        break;
    case 4:
        Kind4(p);
        break;
    case 5:
        Kind5(p);
        break;
    case 6:
        Kind6(p);
        break;
    case 7:
        Kind7(p);
        break;
    case 8:
        Kind8(p);
        break;
    case 9:
        Kind9(p);
        break;
    default:
        Kind10(p);
        break;
    }
    TMask mask(W, H);
    mask.AddRoundedRect(0, 0, W, H, {2, 1});
    return Clip(p, mask, kind == 5 ? ArmourKey : BlockKey);
}

} // namespace ObjectArt
