// The paddle: a silver hover-craft with cyan engine glow, in its five pictures (still, moving
// right, moving left, cherry mode, sticky mode), each four frames that animate the glow.
#include "art/ObjectMask.h"
#include "art/ObjectPictures.h"
#include "art/Paint.h"

#include <vector>

namespace ObjectArt {

namespace {

constexpr TRGB Black = RGB(0, 0, 0);
constexpr int H = PaddleFrameHeight;

enum class TMotion { Still, Right, Left };

struct TPaddleStyle {
    TMotion Motion = TMotion::Still;
    int Width = PaddleFrameWidth;
    TRGB HullLight = RGB(246, 249, 253), HullMid = RGB(172, 180, 192), HullDark = RGB(70, 77, 90);
    TRGB Trim = RGB(40, 205, 245); // the light strip along the hull
    TRGB Glow = RGB(70, 220, 255); // the engines
    bool RedTrim = false;
    bool Glue = false;
};

// Metal of the hull at height t (0 top, 1 bottom): bright along the top edge, a dark band
// under the middle, darkest underneath.
TRGB HullColour(const TPaddleStyle& s, double t) {
    if (t < 0.18)
        return Paint::Mix(s.HullLight, Paint::Mix(s.HullLight, s.HullMid, 0.4), t / 0.18);
    if (t < 0.55)
        return Paint::Mix(Paint::Mix(s.HullLight, s.HullMid, 0.4), s.HullMid, (t - 0.18) / 0.37);
    return Paint::Mix(s.HullMid, s.HullDark, (t - 0.55) / 0.45);
}

// A rounded shape filled row by row with the hull's metal.
void MetalRoundRect(TPicture& p, const TPaddleStyle& s, double x, double y, double w, double h,
                    double r) {
    for (int row = int(y); row < int(y + h + 1); ++row) {
        double t = (row + 0.5 - y) / h;
        auto inside = [=](double px, double py) {
            if (px < x || py < y || px >= x + w || py >= y + h)
                return false;
            double cx = px < x + r ? x + r : (px > x + w - r ? x + w - r : px);
            double cy = py < y + r ? y + r : (py > y + h - r ? y + h - r : py);
            return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
        };
        Paint::FillShape(p, int(x) - 1, row, int(w) + 3, 1, inside, HullColour(s, t));
    }
}

// A soft flattened glow made of stacked ellipses, strongest in the middle.
void EngineGlow(TPicture& p, double cx, double cy, double rx, double ry, TRGB c, double level) {
    for (int i = 0; i < 4; ++i) {
        double k = 1 - i * 0.22;
        Paint::FillEllipse(p, cx, cy, rx * k, ry * k, Paint::Shade(c, i * 0.2), 0.45 * level);
    }
    Paint::FillEllipse(p, cx, cy - ry * 0.15, rx * 0.42, ry * 0.45, RGB(235, 255, 255), level);
}

TPicture PaddleFrame(const TPaddleStyle& s, int frame) {
    const int w = s.Width;
    const double cx = w / 2.0;
    static const double Pulse[4] = {0.62, 0.84, 1.0, 0.8};
    const double level = Pulse[frame];
    const double lean = s.Motion == TMotion::Right ? -1 : s.Motion == TMotion::Left ? 1 : 0;
    TPicture p(w, H, Black);

    // Engine glow beneath the hull, trailing behind when the craft moves.
    const double nozzles[3] = {cx - 44, cx, cx + 44};
    for (int i = 0; i < 3; ++i) {
        double flicker = Pulse[(frame + i) % 4];
        double x = nozzles[i] + lean * 3;
        EngineGlow(p, x, 21.5, 7 + (lean != 0 ? 3 : 0), 2.6, s.Glow, flicker);
    }
    // Moving, the exhaust streams back from each nozzle and off the trailing end.
    if (lean != 0) {
        for (int i = 0; i < 3; ++i) {
            double x = nozzles[i], len = 12 + ((frame + i) % 3) * 3;
            Paint::Line(p, x, 22, x + lean * len, 22.5, 1.8, s.Glow, 0.5 * level);
            Paint::Line(p, x, 22, x + lean * len * 0.55, 22.3, 0.9, RGB(225, 255, 255),
                        0.7 * level);
        }
        double end = lean < 0 ? 3 : w - 3;
        for (int k = 0; k < 3; ++k) {
            double y = 11.5 + k * 2.5, len = 2 + ((frame + k) % 3);
            Paint::Line(p, end, y, end + lean * len, y, 1.4, s.Glow, 0.6 * level);
        }
    }

    // The hull: a dark rim, then the metal, a seam and the light strip.
    Paint::FillRoundRect(p, 3, 7, w - 6, 14, 7, RGB(22, 26, 34));
    MetalRoundRect(p, s, 4, 8, w - 8, 12, 6);
    Paint::FillRect(p, 12, 17, w - 24, 1, Paint::Shade(s.HullDark, -0.3));
    // Panel joints and vents break up the long hull.
    for (double x : {cx - 33, cx + 33}) {
        Paint::FillRect(p, int(x), 9, 1, 4, Paint::Shade(s.HullMid, -0.35));
        Paint::FillRect(p, int(x) + 1, 9, 1, 4, Paint::Shade(s.HullLight, 0.2));
    }
    for (int v = 0; v < 3; ++v) {
        Paint::FillRect(p, int(cx) - 52 + v * 3, 10, 2, 2, Paint::Shade(s.HullMid, -0.45));
        Paint::FillRect(p, int(cx) + 47 + v * 3, 10, 2, 2, Paint::Shade(s.HullMid, -0.45));
    }
    const TRGB strip = s.RedTrim ? RGB(232, 40, 60) : s.Trim;
    Paint::FillRoundRect(p, 14, 13, w - 28, 2, 1, Paint::Shade(strip, -0.3));
    Paint::FillRoundRect(p, 16, 13, w - 32, 1, 0.5,
                         Paint::Mix(strip, RGB(255, 255, 255), 0.15 + 0.35 * level));
    if (s.RedTrim) {
        // Cherry mode: red trim along the top edge as well, and red tips on the pods below.
        Paint::FillRoundRect(p, 8, 9, w - 16, 1, 0.5, RGB(200, 30, 50), 0.8);
    }
    // Nozzles.
    for (double x : nozzles)
        Paint::FillPolygon(p, {{x - 6, 19}, {x + 6, 19}, {x + 4, 21}, {x - 4, 21}},
                           RGB(48, 54, 66));
    // Running lights at the ends, blinking in turn.
    TRGB lamp = s.RedTrim ? RGB(255, 80, 90) : RGB(150, 240, 255);
    Paint::FillCircle(p, 6.5, 13.5, 1.3, lamp, frame % 2 ? 1.0 : 0.45);
    Paint::FillCircle(p, w - 6.5, 13.5, 1.3, lamp, frame % 2 ? 0.45 : 1.0);

    // Gun pods over the outer muzzles, and the turret over the middle ones; moving, they lean
    // a pixel into the motion.
    const double tilt = -lean;
    for (double px : {cx - 62 + tilt, cx + 64 + tilt}) {
        Paint::FillRoundRect(p, px - 5.5, 2.5, 11, 7, 2.5, RGB(22, 26, 34));
        MetalRoundRect(p, s, px - 4.5, 3.5, 9, 5.5, 2);
        Paint::FillRect(p, int(px) - 1, 0, 3, 4, RGB(60, 66, 80));
        Paint::FillRect(p, int(px) - 1, 0, 3, 1, s.RedTrim ? RGB(255, 90, 100) : strip);
    }
    const double tx = cx + tilt;
    Paint::FillRoundRect(p, tx - 14.5, 1.5, 29, 9, 4.5, RGB(22, 26, 34));
    MetalRoundRect(p, s, tx - 13.5, 2.5, 27, 8, 4);
    // The canopy: dark glass with a cyan reflection.
    Paint::FillEllipse(p, tx, 6.5, 7.8, 3.1, RGB(14, 40, 62));
    Paint::FillEllipse(p, tx - 1.5, 5.6, 5, 1.5, RGB(80, 210, 250), 0.55);
    Paint::FillEllipse(p, tx - 3, 5.2, 1.8, 0.8, RGB(240, 255, 255), 0.9);
    Paint::FillRect(p, int(tx) - 2, 0, 4, 2, RGB(60, 66, 80));
    Paint::FillRect(p, int(tx) - 1, 0, 2, 1, strip);

    if (s.Glue) {
        // Sticky mode: a glossy coat of glue over the hull, dripping beneath.
        const TRGB glue = RGB(90, 235, 80);
        Paint::FillRoundRect(p, 5, 7, w - 10, 5, 2.5, glue, 0.55);
        Paint::FillRoundRect(p, 10, 8, w - 20, 1, 0.5, RGB(235, 255, 225), 0.8);
        static const int Drip[4][4] = {{3, 1, 2, 0}, {2, 2, 3, 1}, {1, 3, 2, 2}, {2, 2, 1, 3}};
        const double drips[4] = {cx - 52, cx - 22, cx + 24, cx + 54};
        for (int i = 0; i < 4; ++i) {
            double len = 1 + Drip[frame][i];
            Paint::FillRoundRect(p, drips[i] - 1.5, 18, 3, len + 1, 1.5, glue, 0.9);
            Paint::FillCircle(p, drips[i], 19.5 + len, 1.8, glue, 0.95);
            Paint::FillCircle(p, drips[i] - 0.6, 19 + len, 0.6, RGB(230, 255, 220));
        }
        for (double gx : {cx - 40, cx + 10, cx + 40})
            Paint::FillEllipse(p, gx, 9.5, 3, 0.8, RGB(255, 255, 255), 0.6);
    }
    Paint::ApplyKey(p, Black, PaddleKey);
    return p;
}

} // namespace

TPicture Paddle(int n) {
    TPaddleStyle s;
    switch (n) {
    case 2:
        s.Motion = TMotion::Right;
        break;
    case 3:
        s.Motion = TMotion::Left;
        break;
    case 4:
        s.Width = CherryPaddleFrameWidth;
        s.RedTrim = true;
        break;
    case 5:
        s.Glue = true;
        s.HullLight = RGB(225, 255, 220);
        s.HullMid = RGB(110, 190, 110);
        s.HullDark = RGB(36, 80, 44);
        s.Trim = RGB(120, 255, 110);
        break;
    default:
        break;
    }
    std::vector<TPicture> frames;
    for (int f = 0; f < 4; ++f)
        frames.push_back(PaddleFrame(s, f));
    return Row(frames);
}

} // namespace ObjectArt
