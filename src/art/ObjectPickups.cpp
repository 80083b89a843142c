// The falling rewards: the swinging cherry pair, the spinning apple and the four gun capsules.
#include "art/ObjectMask.h"
#include "art/ObjectPictures.h"
#include "art/Paint.h"
#include <cmath>

#include <string>
#include <vector>

namespace ObjectArt {

namespace {

constexpr TRGB Black = RGB(0, 0, 0);
constexpr TRGB StemGreen = RGB(70, 150, 40);
constexpr TRGB LeafGreen = RGB(60, 185, 60);

// A leaf from its base (bx, by) toward (tx, ty), width across its middle.
void Leaf(TPicture& p, double bx, double by, double tx, double ty, double width, TRGB c) {
    double mx = (bx + tx) / 2, my = (by + ty) / 2;
    double dx = tx - bx, dy = ty - by;
    double len = std::sqrt(dx * dx + dy * dy);
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Paint::FillPolygon(p, {{bx, by}, {mx + nx, my + ny}, {tx, ty}, {mx - nx, my - ny}}, c);
    Paint::Line(p, bx, by, mx + (tx - mx) * 0.7, my + (ty - my) * 0.7, 0.7, Paint::Shade(c, -0.3));
}

// One cherry frame: the pair hangs from its joined stems and swings by sway pixels.
TPicture CherryFrame(double sway, double bob) {
    TPicture p(24, 24, Black);
    const double topX = 12 + sway * 0.4, topY = 2.5 + bob;
    const double lx = 7.5 + sway, ly = 16 + bob, rx = 16.8 + sway * 0.8, ry = 17 + bob;
    Leaf(p, topX, topY, topX + 6.5, topY - 1.2, 3.2, LeafGreen);
    Paint::Line(p, topX, topY, lx + 0.8, ly - 5, 1.4, StemGreen);
    Paint::Line(p, topX, topY, rx - 0.3, ry - 5, 1.4, StemGreen);
    Paint::ShadedSphere(p, rx, ry, 5.6, RGB(200, 16, 40));
    Paint::ShadedSphere(p, lx, ly, 5.6, RGB(220, 24, 48));
    // A soft glint on each: the reward should look juicy.
    Paint::FillCircle(p, lx - 2, ly - 2.2, 1.1, RGB(255, 235, 240), 0.9);
    Paint::FillCircle(p, rx - 2, ry - 2.2, 1.1, RGB(255, 235, 240), 0.8);
    return p;
}

// One apple frame: turning about its stem; spin (0..31 steps of a turn) moves the blush, the
// stem's tilt and the leaf around.
TPicture AppleFrame(int spin) {
    TPicture p(24, 24, Black);
    const double cx = 12, cy = 14;
    Paint::ShadedSphere(p, cx - 2.2, cy, 8.2, RGB(120, 205, 50));
    Paint::ShadedSphere(p, cx + 2.2, cy, 8.2, RGB(120, 205, 50));
    Paint::ShadedSphere(p, cx, cy + 0.6, 8.6, RGB(125, 210, 55));
    // The sunny blush faces the viewer on half the turn.
    double side = Cos32(spin) / 1024.0, front = Sin32(spin) / 1024.0;
    if (front > -0.3) {
        double alpha = 0.55 * (front + 0.3) / 1.3;
        Paint::FillEllipse(p, cx + side * 5, cy + 1, 4.2 - 1.8 * (side < 0 ? -side : side), 5.5,
                           RGB(250, 225, 70), alpha);
    }
    // The dimple at the top and a glint.
    Paint::FillEllipse(p, cx, cy - 7.4, 2.6, 1.2, RGB(60, 110, 25), 0.8);
    Paint::FillCircle(p, cx - 3.5, cy - 3.5, 1.3, RGB(255, 255, 235), 0.85);
    // Stem and leaf, swinging round as it turns.
    Paint::Line(p, cx, cy - 7, cx + side * 1.2, 2.4, 1.4, RGB(110, 70, 30));
    Leaf(p, cx + side * 0.8, 4, cx + side * 6.5, 3.2 - front * 1.2, 2.2 + 1.4 * (front + 1) / 2,
         LeafGreen);
    return p;
}

// The face colours of the gun capsules.
TRGB GunColour(int n) {
    switch (n) {
    case 1:
        return RGB(30, 200, 240); // gun 1: the cyan bolt
    case 2:
        return RGB(110, 140, 255); // gun 2: the white-blue needle
    case 3:
        return RGB(160, 70, 240); // gun 3: the violet beam
    default:
        return RGB(60, 200, 90); // gun 4: the twin guns
    }
}

// Lighting across a horizontal cylinder: t = 0 at its top, 1 at its bottom.
TRGB Cylinder(TRGB c, double t) {
    double light = t < 0.3 ? 0.55 * (1 - t / 0.3) : -0.55 * (t - 0.3) / 0.7;
    return Paint::Shade(c, light);
}

} // namespace

TPicture CherryStrip() {
    static const double Sway[7] = {0, 1.5, 2, 0.9, -0.9, -2, -1.5};
    static const double Bob[7] = {0, 0.4, 0.8, 1, 0.8, 0.4, 0};
    std::vector<TPicture> frames;
    for (int f = 0; f < 7; ++f)
        frames.push_back(CherryFrame(Sway[f], Bob[f]));
    return Row(frames);
}

TPicture AppleStrip() {
    std::vector<TPicture> frames;
    for (int f = 0; f < 8; ++f)
        frames.push_back(AppleFrame(f * 4));
    return Row(frames);
}

TPicture GunPickup(int n) {
    const int w = n == 1 ? 36 : 40, h = 20;
    TPicture p(w, h, Black);
    const TRGB steel = RGB(175, 182, 192), face = GunColour(n);
    // The capsule: a dark rim, silver end caps and a coloured band with the gun's number.
    Paint::FillRoundRect(p, 0, 0, w, h, 9.5, RGB(28, 32, 40));
    for (int y = 1; y < h - 1; ++y) {
        double t = (y - 1) / double(h - 3);
        auto inside = [&](double px, double py) {
            double r = 8.5, x0 = 1 + r, x1 = w - 1 - r;
            double cx = px < x0 ? x0 : (px > x1 ? x1 : px), dy = py - 10;
            return (px - cx) * (px - cx) + dy * dy <= r * r;
        };
        Paint::FillShape(p, 0, y, w, 1, inside, Cylinder(steel, t));
        Paint::FillRect(p, 9, y, w - 18, 1, Cylinder(face, t));
    }
    // Seams between the caps and the band, and a bright strip where the light falls.
    Paint::FillRect(p, 8, 2, 1, h - 4, RGB(40, 44, 52));
    Paint::FillRect(p, w - 9, 2, 1, h - 4, RGB(40, 44, 52));
    Paint::FillRoundRect(p, 4, 3, w - 8, 2, 1, RGB(255, 255, 255), 0.35);
    // Little lamps on the caps.
    Paint::Glow(p, 4.5, 10, 3.5, face, 0.9);
    Paint::Glow(p, w - 4.5, 10, 3.5, face, 0.9);
    Paint::FillCircle(p, 4.5, 10, 1.2, Paint::Shade(face, 0.6));
    Paint::FillCircle(p, w - 4.5, 10, 1.2, Paint::Shade(face, 0.6));
    std::string digit(1, char('0' + n));
    int tw = Paint::TextWidth(digit, 15, TFontStyle::Bold);
    int th = Paint::TextHeight(digit, 15, TFontStyle::Bold);
    Paint::DrawTextShadowed(p, (w - tw) / 2, (h - th) / 2, digit, 15, TFontStyle::Bold,
                            RGB(255, 255, 255), RGB(10, 20, 40));
    return p;
}

} // namespace ObjectArt
