// The boss: a crimson saucer with a dark canopy, whose six frames chase its running lights
// round the rim and pulse its core. The outline is whole-number geometry, the same in every
// frame, since the boss collides pixel by pixel.
#include "art/ObjectMask.h"
#include "art/ObjectPictures.h"
#include "art/Paint.h"

#include <cmath>
#include <vector>

namespace ObjectArt {

namespace {

constexpr int W = BossFrameWidth, H = BossFrameHeight;
constexpr TRGB Black = RGB(0, 0, 0);
constexpr int Lights = 9;

// The saucer's outline: canopy, hull, belly, core and the bomb bay on the right, under the
// place the bombs drop from.
TMask BossMask() {
    TMask m(W, H);
    m.AddEllipse(36, 1, 48, 34);  // canopy dome (its lower half lies inside the hull)
    m.AddEllipse(0, 16, W, 24);   // hull disc
    m.AddEllipse(18, 26, 84, 20); // belly
    m.AddEllipse(46, 36, 28, 18); // core
    m.AddRect(52, 40, 16, 4);     // bay under the core's right side, flush with the belly
    m.AddPolygon({{66, 40}, {96, 40}, {92, 49}, {66, 49}}); // bomb bay, joined to the core
    m.CutRect(0, 0, W, 1);
    return m;
}

// The hull's rim line (the widest part of the saucer) at column x.
int RimY(int x) {
    int dx = x - 60;
    return 26 + dx * dx / 900;
}

// The x and y of running light i round the hull's rim.
void LightAt(int i, int& x, int& y) {
    x = 8 + i * 13;
    y = RimY(x) + 1; // on the band, following its curve down toward the ends
}

TPicture BossFrame(const TMask& mask, int frame) {
    TPicture p(W, H, Black);
    const TRGB crimson = RGB(184, 24, 46);
    // Hull: a lit disc, brightest along its upper face toward the light, darker beneath the rim.
    auto hull = [&](int x, int y) {
        double nx = (x + 0.5 - 60) / 60.0, ny = (y + 0.5 - 28) / 12.0;
        double rim = 1 - (nx * nx + ny * ny);
        double light =
            y < RimY(x) ? 0.05 + 0.5 * (RimY(x) - y) / 12.0 - 0.3 * nx : -0.35 - 0.04 * (y - 28);
        TRGB c = Paint::Shade(crimson, light < -0.8 ? -0.8 : light);
        return rim < 0.1 ? Paint::Shade(c, -0.3) : c;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            p.At(x, y) = hull(x, y);
    // Seams across the upper hull, and a sheen toward the light.
    for (int k = -3; k <= 3; ++k) {
        if (k == 0)
            continue;
        double x0 = 60 + k * 11, x1 = 60 + k * 17;
        Paint::Line(p, x0, 19, x1, RimY(int(x1)) - 1, 0.7, Paint::Shade(crimson, -0.45), 0.7);
    }
    Paint::FillEllipse(p, 24, 21, 14, 2.2, RGB(255, 210, 215), 0.35);
    // The canopy: dark glass with a pilot's shadow and a reflection arc.
    Paint::FillEllipse(p, 60, 18, 24, 17, RGB(40, 8, 16));
    Paint::FillEllipse(p, 60, 18, 22.5, 15.5, RGB(22, 18, 44));
    Paint::FillEllipse(p, 60, 17, 19, 13, RGB(32, 28, 66));
    Paint::FillEllipse(p, 60, 15, 5.5, 5, RGB(12, 8, 24));
    Paint::FillEllipse(p, 60, 23, 10, 5, RGB(12, 8, 24));
    static const double Pulse[6] = {0.35, 0.6, 0.85, 1.0, 0.8, 0.55};
    const double level = Pulse[frame];
    Paint::FillCircle(p, 57.8, 14.8, 1.1, RGB(255, 60, 60), 0.5 + 0.5 * level);
    Paint::FillCircle(p, 62.2, 14.8, 1.1, RGB(255, 60, 60), 0.5 + 0.5 * level);
    Paint::Line(p, 45, 14, 53, 5.5, 2, RGB(200, 190, 255), 0.55);
    Paint::Line(p, 44, 19, 45.5, 16, 1.2, RGB(200, 190, 255), 0.4);
    // The hull's front rim passes in front of the canopy's foot.
    for (int x = 0; x < W; ++x)
        for (int y = RimY(x) - 2; y < H; ++y)
            p.At(x, y) = hull(x, y);
    // A bright metal band round the widest part, carrying the lights.
    for (int x = 2; x < W - 2; ++x) {
        int y = RimY(x);
        p.At(x, y - 1) = Paint::Shade(crimson, 0.35);
        p.At(x, y) = RGB(255, 130, 140);
        p.At(x, y + 1) = Paint::Shade(crimson, 0.15);
        p.At(x, y + 3) = Paint::Shade(crimson, -0.6);
    }
    // Belly plates, darker, with seams.
    Paint::FillEllipse(p, 60, 36, 40, 8.5, RGB(92, 14, 30));
    Paint::FillEllipse(p, 60, 35, 34, 5, RGB(120, 20, 38));
    for (int k = -2; k <= 2; ++k)
        Paint::Line(p, 60 + k * 14, 32, 60 + k * 17, 43, 0.8, RGB(60, 8, 18), 0.8);
    // Bomb bay: dark metal jaws.
    Paint::FillPolygon(p, {{66, 40}, {96, 40}, {92, 49}, {66, 49}}, RGB(70, 62, 70));
    Paint::FillPolygon(p, {{79, 41}, {93, 41}, {90, 48}, {82, 48}}, RGB(30, 24, 30));
    Paint::FillRect(p, 84, 44, 4, 3, RGB(255, 140, 40));
    // The core: pulsing from deep orange to white heat.
    Paint::FillEllipse(p, 60, 45, 13.5, 8.5, RGB(70, 10, 10));
    Paint::FillEllipse(p, 60, 45, 12, 7.2, Paint::Mix(RGB(150, 30, 10), RGB(255, 150, 30), level));
    Paint::FillEllipse(p, 60, 45, 8, 4.6, Paint::Mix(RGB(230, 90, 20), RGB(255, 230, 120), level));
    Paint::FillEllipse(p, 60, 44.5, 4, 2.2,
                       Paint::Mix(RGB(255, 180, 60), RGB(255, 255, 240), level));
    // Running lights: every third one lit, chasing round the rim from frame to frame.
    for (int i = 0; i < Lights; ++i) {
        int x, y;
        LightAt(i, x, y);
        bool lit = (i + frame) % 3 == 0;
        if (lit) {
            Paint::Glow(p, x + 0.5, y + 0.5, 6, RGB(255, 190, 70), 1);
            Paint::FillCircle(p, x + 0.5, y + 0.5, 2, RGB(255, 250, 210));
        } else {
            Paint::FillCircle(p, x + 0.5, y + 0.5, 1.6, RGB(110, 50, 20));
        }
    }
    return Clip(p, mask, Black);
}

} // namespace

TPicture Boss() {
    TMask mask = BossMask();
    std::vector<TPicture> frames;
    for (int f = 0; f < 6; ++f)
        frames.push_back(BossFrame(mask, f));
    return Row(frames);
}

} // namespace ObjectArt
