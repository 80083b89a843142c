// The application icon: the emblem's hexagonal B badge with swept wings, drawn afresh for each
// size the desktop asks for, with an alpha channel so that it sits on any background.
#include "art/Art.h"
#include "art/FrameParts.h"
#include "art/Paint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Paint;
using namespace FrameArt;

// The icon is laid out on a 256 x 256 grid of design units, whatever its size in pixels.
constexpr double Grid = 256;

// A shape as a signed distance in design units: below 0 inside, 0 on its edge. Every one here
// changes by at most one unit per unit moved, so a pixel whose centre lies farther from the edge
// than half the pixel's diagonal is wholly inside or wholly outside.
using TField = std::function<double(double, double)>;
// The colour of a shape at a point in design units.
using TTint = std::function<TRGB(double, double)>;

// A square picture painted in design units.
class TCanvas {
public:
    TCanvas(int size, TRGB background)
        : Picture(size, size, background), Unit(size / Grid), Pixel(Grid / size) {}

    // Blends the tint over every pixel by its share of the shape grown by grow units, taken
    // from 5 x 5 samples; pixels wholly inside take the tint at their centre.
    void Fill(const TField& shape, double grow, const TTint& tint, double alpha = 1) {
        const double reach = 0.71 * Pixel;
        for (int y = 0; y < Picture.Height; ++y)
            for (int x = 0; x < Picture.Width; ++x) {
                const double cx = (x + 0.5) * Pixel, cy = (y + 0.5) * Pixel;
                const double d = shape(cx, cy) - grow;
                if (d > reach)
                    continue;
                if (d < -reach) {
                    Blend(Picture, x, y, tint(cx, cy), alpha);
                    continue;
                }
                double r = 0, g = 0, b = 0;
                int n = 0;
                for (int j = 0; j < Samples; ++j)
                    for (int i = 0; i < Samples; ++i) {
                        const double sx = (x + (i + 0.5) / Samples) * Pixel;
                        const double sy = (y + (j + 0.5) / Samples) * Pixel;
                        if (shape(sx, sy) - grow > 0)
                            continue;
                        const TRGB c = tint(sx, sy);
                        r += RedOf(c);
                        g += GreenOf(c);
                        b += BlueOf(c);
                        ++n;
                    }
                if (n > 0)
                    Blend(Picture, x, y,
                          RGB(uint8_t(r / n + 0.5), uint8_t(g / n + 0.5), uint8_t(b / n + 0.5)),
                          alpha * n / (Samples * Samples));
            }
    }
    void Fill(const TField& shape, double grow, TRGB colour, double alpha = 1) {
        Fill(
            shape, grow, [colour](double, double) { return colour; }, alpha);
    }

    // A soft halo of colour: opacity strength on the shape, fading to nothing radius units out;
    // only where the clip shape holds the pixel's centre.
    void Halo(const TField& shape, double radius, TRGB colour, double strength,
              const TField& clip = nullptr) {
        for (int y = 0; y < Picture.Height; ++y)
            for (int x = 0; x < Picture.Width; ++x) {
                const double cx = (x + 0.5) * Pixel, cy = (y + 0.5) * Pixel;
                if (clip && clip(cx, cy) > 0)
                    continue;
                const double d = std::max(0.0, shape(cx, cy)) / radius;
                if (d < 1)
                    Blend(Picture, x, y, colour, strength * (1 - d) * (1 - d));
            }
    }

    TPicture Picture;
    const double Unit;  // pixels per design unit
    const double Pixel; // design units per pixel

private:
    static constexpr int Samples = 5;
};

// ---- Distances ----

double Length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// A hexagon with flat top and bottom, centred on (cx, cy), apothem a (centre to edge).
double Hexagon(double px, double py, double cx, double cy, double a) {
    constexpr double Kx = -0.8660254037844386, Ky = 0.5, Kz = 0.5773502691896258;
    double x = std::abs(px - cx), y = std::abs(py - cy);
    // Fold the point into the sector of the top edge.
    const double fold = std::min(0.0, Kx * x + Ky * y);
    x -= 2 * fold * Kx;
    y -= 2 * fold * Ky;
    x -= std::clamp(x, -Kz * a, Kz * a);
    y -= a;
    return y < 0 ? -Length(x, y) : Length(x, y);
}

// A box from (x0, y0) to (x1, y1) whose left corners are rounded by left and right ones by
// right (each at most half the box's smaller side).
double RoundBox(double px, double py, double x0, double y0, double x1, double y1, double left,
                double right) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double r = px > cx ? right : left;
    const double qx = std::abs(px - cx) - (x1 - x0) / 2 + r;
    const double qy = std::abs(py - cy) - (y1 - y0) / 2 + r;
    return std::min(std::max(qx, qy), 0.0) + Length(std::max(qx, 0.0), std::max(qy, 0.0)) - r;
}

// Any simple polygon.
double Polygon(double px, double py, const std::vector<TPointF>& v) {
    double d = (px - v[0].X) * (px - v[0].X) + (py - v[0].Y) * (py - v[0].Y);
    double sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const double ex = v[j].X - v[i].X, ey = v[j].Y - v[i].Y;
        const double wx = px - v[i].X, wy = py - v[i].Y;
        const double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        const double bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        const bool a = py >= v[i].Y, b = py<v[j].Y, c = ex * wy> ey * wx;
        if ((a && b && c) || (!a && !b && !c))
            sign = -sign;
    }
    return sign * std::sqrt(d);
}

// ---- The icon's pieces ----

// How the icon is drawn at one size: big sizes carry the emblem's detail, small ones fewer
// and bolder strokes so that the B and the wings still read.
struct TStyle {
    int Blades = 3;
    double Outline = 0; // the dark edge around badge and wings, in design units
    double Rim = 0;     // the bevelled metal rim of the badge
    double Groove = 0;  // the dark line between rim and the sunken edge, 0 for none
    double Sunken = 0;  // the sunken edge around the glass
    double Stroke = 0;  // the B's upright strokes
    double Ink = 0;     // the dark edge around the B
    bool Shadow = true;
};

// The badge: centre and apothem of its outer hexagon (its dark edge lies outside).
constexpr double BadgeX = 128, BadgeY = 154, BadgeApothem = 74;

// One wing blade on the left side, as the emblem's: a chrome strip swept back and up from the
// badge, its outer end cut on a slant. The right side mirrors it.
struct TBlade {
    double RootY, Thickness, TipX, TipY, Cut;
};

std::vector<TBlade> Blades(int count) {
    if (count >= 3)
        return {{86, 23, 9, 28, 22}, {120, 22, 15, 74, 20}, {152, 21, 25, 117, 18}};
    return {{88, 32, 9, 30, 26}, {128, 30, 18, 88, 22}};
}

constexpr double BladeRootX = 104;

std::vector<TPointF> BladeOutline(const TBlade& b) {
    const double slope = (b.RootY - b.TipY) / (BladeRootX - b.TipX);
    return {{BladeRootX, b.RootY},
            {b.TipX, b.TipY},
            {b.TipX + b.Cut, b.TipY + b.Thickness + b.Cut * slope},
            {BladeRootX, b.RootY + b.Thickness}};
}

// The B of the badge, in the box from (x0, y0) to (x1, y1): a stem with two rounded bowls, the
// upper one narrower, the horizontal strokes a little lighter than the upright ones.
struct TLetter {
    double X0, Y0, X1, Y1, Upright, Across;

    double operator()(double px, double py) const {
        const double h = Y1 - Y0, mid = Y0 + 0.47 * h, upperRight = X0 + 0.87 * (X1 - X0);
        const double upperH = mid + Across / 2 - Y0, lowerH = Y1 - (mid - Across / 2);
        const double upperR = upperH / 2, lowerR = lowerH / 2;
        const double soft = Across * 0.35;
        const double upper = RoundBox(px, py, X0, Y0, upperRight, mid + Across / 2, soft, upperR);
        const double lower = RoundBox(px, py, X0, mid - Across / 2, X1, Y1, soft, lowerR);
        const double upperHole = RoundBox(px, py, X0 + Upright, Y0 + Across, upperRight - Upright,
                                          mid - Across / 2, 0.5, std::max(1.0, upperR - Upright));
        const double lowerHole = RoundBox(px, py, X0 + Upright, mid + Across / 2, X1 - Upright,
                                          Y1 - Across, 0.5, std::max(1.0, lowerR - Upright));
        return std::max({std::min(upper, lower), -upperHole, -lowerHole});
    }
};

// Light falls from the top left; the hexagon's six outward edge normals, top edge first.
constexpr double LightX = -0.42, LightY = -0.9;
constexpr double Normals[6][2] = {{0, -1}, {0.866, -0.5}, {0.866, 0.5},
                                  {0, 1},  {-0.866, 0.5}, {-0.866, -0.5}};

// How much the facet of a hexagon's rim that holds the point faces the light, -1 to 1.
double FacetLight(double px, double py) {
    const double dx = px - BadgeX, dy = py - BadgeY;
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (dx * Normals[i][0] + dy * Normals[i][1] > dx * Normals[best][0] + dy * Normals[best][1])
            best = i;
    return Normals[best][0] * LightX + Normals[best][1] * LightY;
}

// Gunmetal from its darkest (-1) to its brightest (1) tone.
TRGB Metal(double light) {
    if (light < 0)
        return Mix(MetalMid, Shade(MetalDark, -0.2), -light);
    return Mix(MetalMid, Mix(MetalShine, RGB(255, 255, 255), 0.3), light);
}

TStyle StyleFor(int size) {
    const double pixel = Grid / size;
    TStyle s;
    s.Blades = size >= 96 ? 3 : 2;
    s.Outline = std::max(3.0, 1.0 * pixel);
    s.Rim = std::max(13.0, 2.2 * pixel);
    s.Groove = size >= 96 ? std::max(2.0, 0.8 * pixel) : 0;
    s.Sunken = size >= 96 ? std::max(4.0, 1.0 * pixel) : 0.9 * pixel;
    s.Stroke = std::max(17.0, 3.1 * pixel);
    s.Ink = std::max(2.5, 0.6 * pixel);
    s.Shadow = size >= 64;
    return s;
}

// The icon painted over a plain background.
TPicture PaintIcon(int size, TRGB background) {
    TCanvas canvas(size, background);
    const TStyle style = StyleFor(size);
    const double px = canvas.Pixel;

    std::vector<std::vector<TPointF>> blades;
    for (const TBlade& b : Blades(style.Blades)) {
        std::vector<TPointF> left = BladeOutline(b);
        std::vector<TPointF> right;
        for (const TPointF& q : left)
            right.push_back({Grid - q.X, q.Y});
        blades.push_back(left);
        blades.push_back(right);
    }
    auto badge = [](double grow) {
        return [grow](double x, double y) {
            return Hexagon(x, y, BadgeX, BadgeY, BadgeApothem - grow);
        };
    };
    const TField outer = badge(0);
    auto wings = [&blades](double x, double y) {
        double d = 1e9;
        for (const std::vector<TPointF>& b : blades)
            d = std::min(d, Polygon(x, y, b));
        return d;
    };

    // A soft shadow under the whole emblem, so that it stands off a light background.
    if (style.Shadow) {
        const double drop = 5;
        canvas.Halo(
            [&](double x, double y) {
                return std::min(outer(x, y - drop), wings(x, y - drop)) - style.Outline;
            },
            10, RGB(0, 0, 0), 0.35);
    }

    // Wings: a dark edge, then chrome shaded across each blade with a cyan light strip along
    // its top; the lower blades a shade darker, as on the emblem.
    canvas.Fill(wings, style.Outline, EdgeDark);
    for (size_t i = 0; i < blades.size(); ++i) {
        const std::vector<TPointF>& b = blades[i];
        const int k = int(i / 2);
        const double thickness = b[3].Y - b[0].Y;
        const double slope = (b[1].Y - b[0].Y) / (b[1].X - b[0].X);
        const double strip = std::max(0.16 * thickness, 1.0 * px);
        const double dim = style.Blades > 1 ? double(k) / (style.Blades - 1) : 0;
        canvas.Fill([&b](double x, double y) { return Polygon(x, y, b); }, 0,
                    [=](double x, double y) {
                        // Depth below the blade's top edge, 0 to 1.
                        const double v = (y - (b[0].Y + (x - b[0].X) * slope)) / thickness;
                        if (v * thickness < strip)
                            return Mix(RGB(200, 250, 255), CyanLight, v * thickness / strip);
                        const TRGB top = Mix(MetalShine, MetalLight, 0.5 * dim);
                        const TRGB bottom = Mix(MetalMid, MetalDark, 0.3 + 0.5 * dim);
                        return Mix(top, bottom, (v * thickness - strip) / (thickness - strip));
                    });
    }

    // The badge: a dark edge, a faceted metal rim lit from the top left, a groove, a sunken
    // edge lit from the other side, and the dark glass with its cyan glow.
    canvas.Fill(outer, style.Outline, EdgeDark);
    canvas.Fill(outer, 0, [&](double x, double y) {
        // Each facet a little brighter toward its outer edge.
        const double across = std::clamp(-outer(x, y) / style.Rim, 0.0, 1.0);
        return Shade(Metal(FacetLight(x, y)), 0.14 * (1 - across) - 0.1 * across);
    });
    double inset = style.Rim;
    if (style.Groove > 0) {
        canvas.Fill(badge(inset), 0, EdgeDark);
        inset += style.Groove;
    }
    canvas.Fill(badge(inset), 0,
                [&](double x, double y) { return Shade(Metal(-FacetLight(x, y)), -0.25); });
    inset += style.Sunken;
    const double glassApothem = BadgeApothem - inset;
    const TField glass = badge(inset);
    canvas.Fill(glass, 0, [&](double x, double y) {
        const TRGB base =
            Mix(GlassTop, GlassBottom, (y - (BadgeY - glassApothem)) / (2 * glassApothem));
        const double d = std::min(1.0, Length(x - BadgeX, y - BadgeY) / (1.1 * glassApothem));
        return Mix(base, RGB(0, 118, 178), 0.6 * (1 - d) * (1 - d));
    });

    // The B, as big as the glass allows, nudged right of centre as a B's weight sits left.
    const double letterH = 1.62 * glassApothem, letterW = 0.8 * letterH;
    const double lx = BadgeX - letterW / 2 + 0.04 * letterW, ly = BadgeY - letterH / 2;
    const TLetter letter{lx, ly, lx + letterW, ly + letterH, style.Stroke, 0.86 * style.Stroke};
    canvas.Halo(letter, 0.3 * glassApothem, RGB(0, 190, 255), 0.55, glass);
    canvas.Fill(letter, style.Ink, RGB(2, 20, 34));
    const double edge = std::max(2.5, 0.6 * px);
    canvas.Fill(letter, 0, [&](double x, double y) {
        // A bevel: lit where the letter ends just up and left, shaded where it ends below right.
        if (letter(x - edge, y - edge) > 0)
            return RGB(255, 255, 255);
        if (letter(x + edge, y + edge) > 0)
            return RGB(40, 150, 205);
        return Mix(RGB(230, 252, 255), RGB(118, 222, 255), (y - ly) / letterH);
    });

    // A faint sheen across the top left of the glass.
    canvas.Fill(
        [&](double x, double y) {
            return std::max(glass(x, y), (x - BadgeX) + (y - BadgeY) + 0.5 * glassApothem);
        },
        0, RGB(255, 255, 255), 0.06);
    return std::move(canvas.Picture);
}

} // namespace

TArtIcon Art::AppIcon(int size) {
    // Painted once over black and once over white: where the two differ the icon lets the
    // background through, and by how much they differ tells how far.
    const TPicture onBlack = PaintIcon(size, RGB(0, 0, 0));
    const TPicture onWhite = PaintIcon(size, RGB(255, 255, 255));
    TArtIcon icon;
    icon.Picture = TPicture(size, size);
    icon.Alpha.assign(icon.Picture.Pixels.size(), 0);
    for (size_t i = 0; i < icon.Alpha.size(); ++i) {
        const TRGB b = onBlack.Pixels[i], w = onWhite.Pixels[i];
        const int through =
            (RedOf(w) - RedOf(b)) + (GreenOf(w) - GreenOf(b)) + (BlueOf(w) - BlueOf(b));
        const int alpha = std::clamp(255 - (through + 1) / 3, 0, 255);
        icon.Alpha[i] = uint8_t(alpha);
        if (alpha == 0)
            continue;
        auto unmix = [alpha](int c) {
            return uint8_t(std::min(255, (c * 255 + alpha / 2) / alpha));
        };
        icon.Picture.Pixels[i] = RGB(unmix(RedOf(b)), unmix(GreenOf(b)), unmix(BlueOf(b)));
    }
    return icon;
}

std::vector<TArtIconFile> Art::IconFiles() {
    std::vector<TArtIconFile> files;
    for (int size : {48, 64, 128, 256}) {
        const std::string side = std::to_string(size);
        files.push_back({side + "x" + side + "/apps/org.bouncero.Bouncero.png", AppIcon(size)});
    }
    return files;
}
