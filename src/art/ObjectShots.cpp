// The shots' pictures: gun 1's cyan bolt, gun 2's white-blue needle and gun 3's broad violet
// beam. Their outlines come from whole-number geometry, since shots collide pixel by pixel.
#include "art/ObjectMask.h"
#include "art/ObjectPictures.h"
#include "art/Paint.h"

#include <vector>

using Paint::TPoint;

namespace ObjectArt {

namespace {

constexpr TRGB Black = RGB(0, 0, 0);

// Colour across a bolt: t = 0 at its centre line, 1 at its edge.
TRGB Across(double t, TRGB core, TRGB body, TRGB edge) {
    return t < 0.45 ? Paint::Mix(core, body, t / 0.45) : Paint::Mix(body, edge, (t - 0.45) / 0.55);
}

// Paints every pixel of the mask by its distance from the vertical centre line at cx (the
// row's own half-width found from the mask), dimmed toward the tail and lit by bands that move
// down with the frame.
TPicture PaintBolt(const TMask& mask, double cx, int frame, TRGB core, TRGB body, TRGB edge,
                   TRGB tail, int bandPeriod, double bandLight = 0.25) {
    TPicture p(mask.Width, mask.Height, Black);
    for (int y = 0; y < mask.Height; ++y) {
        int left = mask.Width, right = -1;
        for (int x = 0; x < mask.Width; ++x)
            if (mask.At(x, y)) {
                left = x < left ? x : left;
                right = x;
            }
        if (right < 0)
            continue;
        double half = (right - left + 1) / 2.0;
        double along = double(y) / (mask.Height - 1);
        bool band = (y + frame * bandPeriod / 4) % bandPeriod < bandPeriod / 4;
        for (int x = left; x <= right; ++x) {
            if (!mask.At(x, y))
                continue;
            double d = (x + 0.5 - cx) / (half > 0.5 ? half : 0.5);
            TRGB c = Across(d < 0 ? -d : d, core, body, edge);
            if (band)
                c = Paint::Shade(c, bandLight);
            p.At(x, y) = Paint::Mix(c, tail, along * along * 0.8);
        }
    }
    return p;
}

// Gun 1: a short cyan bolt with a pointed head; the tail and two sparks flicker.
TPicture Gun1Frame(int frame) {
    TMask mask(12, 32);
    int tailEnd = 31 - (frame % 2) * 3;
    mask.AddPolygon({{6, 0}, {9, 5}, {9, tailEnd - 5}, {6, tailEnd}, {3, tailEnd - 5}, {3, 5}});
    // Sparks beside the bolt, at places that change from frame to frame.
    static const int SparkY[4][2] = {{8, 20}, {14, 4}, {22, 12}, {4, 26}};
    mask.Set(1, SparkY[frame][0]);
    mask.Set(10, SparkY[frame][1]);
    TPicture p = PaintBolt(mask, 6, frame, RGB(235, 255, 255), RGB(60, 220, 255), RGB(0, 110, 175),
                           RGB(0, 60, 120), 8);
    p.At(1, SparkY[frame][0]) = RGB(150, 240, 255);
    p.At(10, SparkY[frame][1]) = RGB(150, 240, 255);
    return Clip(p, mask, Black);
}

// Gun 2: a white-blue needle with a diamond head that flares from frame to frame.
TPicture Gun2Frame(int frame) {
    TMask mask(12, 40);
    int flare = frame % 2;
    mask.AddPolygon({{6, 0}, {10 + flare, 7}, {6, 14}, {2 - flare, 7}});
    int tailEnd = 39 - (frame == 3 ? 4 : frame) * 2;
    mask.AddPolygon({{4, 9}, {8, 9}, {7, tailEnd}, {5, tailEnd}});
    TPicture p = PaintBolt(mask, 6, frame, RGB(255, 255, 255), RGB(175, 205, 255),
                           RGB(80, 110, 235), RGB(40, 60, 160), 10);
    // The head glints.
    p.At(5, 6) = RGB(255, 255, 255);
    p.At(6, 7) = RGB(255, 255, 255);
    return Clip(p, mask, Black);
}

// Whole-number square root (the largest r with r * r <= n).
int IntSqrt(int n) {
    int r = 0;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

// Gun 3: a broad violet beam with a rounded head and rippling edges.
TPicture Gun3Frame(int frame) {
    const int w = 28, h = 68, centre = 14, radius = 11;
    static const int Ripple[16] = {0, 0, 1, 1, 1, 1, 1, 0, 0, 0, -1, -1, -1, -1, -1, 0};
    TMask mask(w, h);
    for (int y = 0; y < h; ++y) {
        int half = radius + Ripple[(y + 4 * frame) % 16];
        if (y < radius) // the rounded head
            half = IntSqrt(radius * radius - (radius - y) * (radius - y)) + 1;
        if (y > h - 14) // the tail narrows
            half = half - (y - (h - 14)) * (half - 4) / 13;
        mask.AddRect(centre - half, y, 2 * half, 1);
    }
    TPicture p = PaintBolt(mask, centre, frame, RGB(255, 240, 255), RGB(175, 90, 255),
                           RGB(85, 20, 175), RGB(60, 10, 120), 16, 0.1);
    // A hot white thread down the middle.
    for (int y = 2; y < h - 6; ++y)
        for (int x = centre - 1; x <= centre; ++x)
            if (mask.At(x, y))
                p.At(x, y) = Paint::Mix(RGB(255, 255, 255), RGB(220, 170, 255), double(y) / h);
    return Clip(p, mask, Black);
}

} // namespace

TPicture ShotStrip(int gun) {
    std::vector<TPicture> frames;
    for (int f = 0; f < 4; ++f)
        frames.push_back(gun == 1 ? Gun1Frame(f) : gun == 2 ? Gun2Frame(f) : Gun3Frame(f));
    return Row(frames);
}

} // namespace ObjectArt
