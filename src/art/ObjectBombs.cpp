// The six bombs: round, fused and heavy, told apart by colour and markings. Their outlines
// are whole-number geometry, since shots hit them pixel by pixel; the shading inside is free.
#include "art/ObjectMask.h"
#include "art/ObjectPictures.h"
#include "art/Paint.h"

#include <functional>
#include <vector>

using Paint::TPoint;

namespace ObjectArt {

namespace {

constexpr TRGB Black = RGB(0, 0, 0);
constexpr TRGB Iron = RGB(70, 72, 82);

struct TBox {
    int X, Y, W, H;
};

// A body of the given colour, lit from the top left, over the ellipse in box.
void Body(TPicture& p, TMask& mask, TBox b, TRGB base) {
    TPicture layer(p.Width, p.Height, Black);
    Paint::FillEllipseInt(layer, b.X, b.Y, b.W, b.H, base);
    Paint::ShadeRoundInt(layer, b.X, b.Y, b.W, b.H, Black, base);
    mask.AddEllipse(b.X, b.Y, b.W, b.H);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            if (layer.At(x, y) != Black)
                p.At(x, y) = layer.At(x, y);
}

// Repaints the body where inside(x, y) holds, in another colour but the same light.
void Marking(TPicture& p, TBox b, TRGB colour, const std::function<bool(int, int)>& inside) {
    TPicture layer(p.Width, p.Height, Black);
    Paint::FillEllipseInt(layer, b.X, b.Y, b.W, b.H, colour);
    Paint::ShadeRoundInt(layer, b.X, b.Y, b.W, b.H, Black, colour);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            if (layer.At(x, y) != Black && inside(x, y))
                p.At(x, y) = layer.At(x, y);
}

// A polygon both painted and added to the outline.
void Solid(TPicture& p, TMask& mask, const std::vector<TPoint>& points, TRGB c) {
    Paint::FillPolygonInt(p, points, c);
    mask.AddPolygon(points);
}

// The fuse cap on top of the body, the fuse curling up to the right and its spark, of the
// given radius, at the fuse's end.
void Fuse(TPicture& p, TMask& mask, int capX, int capY, int capW, int spark, int frame) {
    Solid(p, mask, {{capX, capY}, {capX + capW, capY}, {capX + capW, capY + 7}, {capX, capY + 7}},
          Iron);
    Paint::FillRect(p, capX, capY, capW, 1, RGB(150, 152, 165));
    Paint::FillRect(p, capX, capY + 6, capW, 1, RGB(36, 36, 44));
    const int fx = capX + capW / 2, fy = capY;
    const TRGB rope = RGB(205, 170, 110);
    Solid(p, mask, {{fx - 1, fy + 1}, {fx + 1, fy + 1}, {fx + 3, fy - 2}, {fx + 1, fy - 2}}, rope);
    Solid(p, mask, {{fx + 1, fy - 2}, {fx + 3, fy - 2}, {fx + 7, fy - 3}, {fx + 7, fy - 1}}, rope);
    // The spark: an eight-pointed star, its points turning a little from frame to frame.
    const int sx = fx + 9, sy = fy - 2;
    std::vector<TPoint> star;
    for (int k = 0; k < 16; ++k) {
        int r = k % 2 == 0 ? spark : (spark + 1) / 2;
        int step = k * 2 + frame;
        star.push_back({sx + r * Cos32(step) / 1024, sy + r * Sin32(step) / 1024});
    }
    mask.AddPolygon(star);
    Paint::ForPolygonInt(star, [&](int x, int y) {
        int dx = x - sx, dy = y - sy, d2 = dx * dx + dy * dy;
        p.Put(x, y,
              d2 <= 2                   ? RGB(255, 255, 230)
              : d2 <= spark * spark / 3 ? RGB(255, 220, 90)
                                        : RGB(255, 130, 30));
    });
    mask.AddRect(sx - 1, sy - 1, 2, 2);
    p.Put(sx - 1, sy - 1, RGB(255, 255, 230));
    p.Put(sx, sy - 1, RGB(255, 255, 230));
    p.Put(sx - 1, sy, RGB(255, 255, 230));
    p.Put(sx, sy, RGB(255, 255, 230));
}

// Hazard stripes: diagonal bands of the given period.
bool Stripe(int x, int y, int period) {
    return ((x + y) / (period / 2)) % 2 == 0;
}

// Bomb 1 (and kind 0): the big red one with one yellow hazard band.
TPicture Bomb1() {
    TPicture p(80, 64, Black);
    TMask mask(80, 64);
    const TBox b{2, 10, 76, 54};
    Body(p, mask, b, RGB(190, 30, 30));
    const int cy = b.Y + b.H / 2;
    Marking(p, b, RGB(245, 200, 40), [&](int, int y) { return y >= cy - 4 && y < cy + 4; });
    Marking(p, b, RGB(40, 36, 36),
            [&](int x, int y) { return y >= cy - 4 && y < cy + 4 && Stripe(x, y, 8); });
    Fuse(p, mask, 34, 4, 12, 5, 0);
    return Clip(p, mask, Black);
}

// Bomb 2: orange, with two black bands.
TPicture Bomb2() {
    TPicture p(64, 64, Black);
    TMask mask(64, 64);
    const TBox b{3, 10, 58, 54};
    Body(p, mask, b, RGB(238, 118, 24));
    const int cy = b.Y + b.H / 2;
    Marking(p, b, RGB(38, 30, 30), [&](int, int y) {
        return (y >= cy - 11 && y < cy - 7) || (y >= cy + 5 && y < cy + 9);
    });
    Fuse(p, mask, 26, 4, 12, 5, 1);
    return Clip(p, mask, Black);
}

// Bomb 3: a flat yellow mine striped all over, with horns on top.
TPicture Bomb3() {
    TPicture p(64, 44, Black);
    TMask mask(64, 44);
    for (int hx : {12, 52})
        Solid(p, mask, {{hx - 4, 16}, {hx, 4}, {hx + 4, 16}}, RGB(150, 150, 160));
    const TBox b{1, 10, 62, 34};
    Body(p, mask, b, RGB(242, 196, 36));
    Marking(p, b, RGB(36, 32, 30), [](int x, int y) { return Stripe(x, y, 12); });
    Fuse(p, mask, 27, 4, 10, 4, 2);
    return Clip(p, mask, Black);
}

// Bomb 4: the deadliest, near black with a pulsing red warning ring.
TPicture Bomb4Frame(int frame) {
    TPicture p(40, 40, Black);
    TMask mask(40, 40);
    const TBox b{1, 7, 38, 33};
    Body(p, mask, b, RGB(78, 18, 30));
    static const int Glow[4] = {0, 1, 2, 1};
    const TRGB ring = Paint::Mix(RGB(170, 20, 20), RGB(255, 120, 60), Glow[frame] / 2.0);
    Marking(p, b, ring, [](int x, int y) {
        int dx = 2 * x + 1 - 40, dy = 2 * y + 1 - 48, d2 = dx * dx + dy * dy;
        return d2 >= 14 * 14 && d2 < 20 * 20;
    });
    Marking(p, b, Paint::Shade(ring, 0.4), [](int x, int y) {
        int dx = 2 * x + 1 - 40, dy = 2 * y + 1 - 48;
        return dx * dx + dy * dy < 6 * 6;
    });
    static const int Spark[4] = {4, 3, 5, 3};
    Fuse(p, mask, 15, 3, 10, Spark[frame], frame);
    return Clip(p, mask, Black);
}

// Bomb 5: copper, with a band of lamps that chase round it.
TPicture Bomb5Frame(int frame) {
    TPicture p(40, 40, Black);
    TMask mask(40, 40);
    const TBox b{1, 7, 38, 33};
    Body(p, mask, b, RGB(205, 128, 52));
    Marking(p, b, RGB(60, 40, 34), [](int, int y) { return y >= 21 && y < 27; });
    for (int i = 0; i < 4; ++i) {
        int x = 7 + i * 7 + frame * 7 / 4 % 7;
        bool lit = (i + frame) % 2 == 0;
        Paint::FillEllipseInt(p, x, 21, 5, 6, lit ? RGB(255, 235, 120) : RGB(120, 70, 30));
    }
    static const int Spark[4] = {3, 4, 3, 5};
    Fuse(p, mask, 15, 3, 10, Spark[frame], frame);
    return Clip(p, mask, Black);
}

// Bomb 6: a scarlet spiked mine whose spikes turn from frame to frame.
TPicture Bomb6Frame(int frame) {
    TPicture p(40, 40, Black);
    TMask mask(40, 40);
    const int cx = 20, cy = 21;
    for (int k = 0; k < 8; ++k) {
        int step = k * 4 + frame;
        int c = Cos32(step), s = Sin32(step);
        int tipX = cx + 21 * c / 1024, tipY = cy + 21 * s / 1024;
        int bx = cx + 10 * c / 1024, by = cy + 10 * s / 1024;
        int px = -4 * s / 1024, py = 4 * c / 1024;
        Solid(p, mask, {{bx + px, by + py}, {tipX, tipY}, {bx - px, by - py}}, RGB(170, 165, 170));
        p.Put(tipX - (c > 0 ? 1 : 0), tipY - (s > 0 ? 1 : 0), RGB(255, 240, 200));
    }
    const TBox b{5, 6, 30, 30};
    Body(p, mask, b, RGB(225, 60, 36));
    Marking(p, b, RGB(250, 210, 60), [](int x, int y) {
        int dx = 2 * x + 1 - 40, dy = 2 * y + 1 - 42;
        return dx * dx + dy * dy < 8 * 8;
    });
    return Clip(p, mask, Black);
}

TPicture FourFrames(TPicture (*frame)(int)) {
    std::vector<TPicture> frames;
    for (int f = 0; f < 4; ++f)
        frames.push_back(frame(f));
    return Row(frames);
}

} // namespace

TPicture Bomb(int n) {
    switch (n) {
    case 1:
        return Bomb1();
    case 2:
        return Bomb2();
    case 3:
        return Bomb3();
    case 4:
        return FourFrames(Bomb4Frame);
    case 5:
        return FourFrames(Bomb5Frame);
    default:
        return FourFrames(Bomb6Frame);
    }
}

} // namespace ObjectArt
