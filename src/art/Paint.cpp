// The drawing toolkit behind every picture the game paints.
#include "art/Paint.h"

#include <algorithm>
#include <cmath>

namespace Paint {

namespace {

uint8_t Channel(double v) {
    if (v <= 0)
        return 0;
    if (v >= 255)
        return 255;
    return uint8_t(v + 0.5);
}

double Clamp01(double t) {
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

// Blends over every pixel of the box by the share of its 4 x 4 samples inside the shape, in
// the colour the colour function gives for that pixel.
// A convex shape holds the whole of a pixel whose four corners it holds, which spares the
// samples inside large shapes.
void Coverage(TPicture& p, int x0, int y0, int x1, int y1,
              const std::function<bool(double, double)>& inside,
              const std::function<TRGB(int, int)>& colour, double alpha, bool convex = false) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, p.Width);
    y1 = std::min(y1, p.Height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int n = 0;
            if (convex && inside(x, y) && inside(x + 1, y) && inside(x, y + 1) &&
                inside(x + 1, y + 1))
                n = 16;
            else
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i)
                        n += inside(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0);
            if (n > 0)
                Blend(p, x, y, colour(x, y), alpha * n / 16.0);
        }
}

bool IsConvex(const std::vector<TPointF>& points) {
    int sign = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const TPointF &a = points[i], &b = points[(i + 1) % points.size()],
                      &c = points[(i + 2) % points.size()];
        double cross = (b.X - a.X) * (c.Y - b.Y) - (b.Y - a.Y) * (c.X - b.X);
        if (cross == 0)
            continue;
        int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign)
            return false;
        sign = s;
    }
    return true;
}

std::function<TRGB(int, int)> Flat(TRGB c) {
    return [c](int, int) { return c; };
}

bool InRoundRect(double px, double py, double x, double y, double w, double h, double r) {
    if (px < x || py < y || px >= x + w || py >= y + h)
        return false;
    r = std::min(r, std::min(w, h) / 2);
    double cx = std::clamp(px, x + r, x + w - r);
    double cy = std::clamp(py, y + r, y + h - r);
    double dx = px - cx, dy = py - cy;
    return dx * dx + dy * dy <= r * r;
}

// Light from the top left, a little in front.
constexpr double LightX = -0.48, LightY = -0.58, LightZ = 0.66;

// The colour of a lit round surface with normal (nx, ny, nz).
TRGB LitColour(TRGB base, double nx, double ny, double nz) {
    double diffuse = std::max(0.0, nx * LightX + ny * LightY + nz * LightZ);
    TRGB c = Mix(Shade(base, -0.72), base, std::min(1.0, diffuse * 1.25));
    // Specular: the half vector between light and viewer, sharpened by repeated squaring.
    double hx = LightX, hy = LightY, hz = LightZ + 1;
    double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    double s = std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl);
    for (int k = 0; k < 5; ++k)
        s *= s;
    return Mix(c, RGB(255, 255, 255), s * 0.9);
}

} // namespace

TRGB Mix(TRGB a, TRGB b, double t) {
    t = Clamp01(t);
    return RGB(Channel(RedOf(a) * (1 - t) + RedOf(b) * t),
               Channel(GreenOf(a) * (1 - t) + GreenOf(b) * t),
               Channel(BlueOf(a) * (1 - t) + BlueOf(b) * t));
}

TRGB Shade(TRGB c, double amount) {
    return amount >= 0 ? Mix(c, RGB(255, 255, 255), amount) : Mix(c, RGB(0, 0, 0), -amount);
}

TRGB OffKey(TRGB c, TRGB key) {
    if (c != key)
        return c;
    uint8_t b = BlueOf(c);
    return RGB(RedOf(c), GreenOf(c), uint8_t(b < 255 ? b + 1 : b - 1));
}

void Blend(TPicture& p, int x, int y, TRGB c, double alpha) {
    if (!p.Inside(x, y) || alpha <= 0)
        return;
    TRGB& d = p.At(x, y);
    d = alpha >= 1 ? c : Mix(d, c, alpha);
}

void BlendInt(TPicture& p, int x, int y, TRGB c, int alpha) {
    if (!p.Inside(x, y) || alpha <= 0)
        return;
    TRGB& d = p.At(x, y);
    if (alpha >= 255) {
        d = c;
        return;
    }
    auto mix = [alpha](int u, int o) {
        return uint8_t((u * (255 - alpha) + o * alpha + 127) / 255);
    };
    d = RGB(mix(RedOf(d), RedOf(c)), mix(GreenOf(d), GreenOf(c)), mix(BlueOf(d), BlueOf(c)));
}

double Noise(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h / 4294967296.0;
}

void ApplyKey(TPicture& p, TRGB background, TRGB key) {
    for (TRGB& c : p.Pixels)
        c = c == background ? key : OffKey(c, key);
}

void FillRect(TPicture& p, int x, int y, int w, int h, TRGB c) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, p.Height); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, p.Width); ++xx)
            p.At(xx, yy) = c;
}

void FrameRect(TPicture& p, int x, int y, int w, int h, TRGB c) {
    if (w <= 0 || h <= 0)
        return;
    FillRect(p, x, y, w, 1, c);
    FillRect(p, x, y + h - 1, w, 1, c);
    FillRect(p, x, y, 1, h, c);
    FillRect(p, x + w - 1, y, 1, h, c);
}

void VerticalGradient(TPicture& p, int x, int y, int w, int h, TRGB top, TRGB bottom) {
    for (int i = 0; i < h; ++i)
        FillRect(p, x, y + i, w, 1, Mix(top, bottom, h > 1 ? double(i) / (h - 1) : 0));
}

void HorizontalGradient(TPicture& p, int x, int y, int w, int h, TRGB left, TRGB right) {
    for (int i = 0; i < w; ++i)
        FillRect(p, x + i, y, 1, h, Mix(left, right, w > 1 ? double(i) / (w - 1) : 0));
}

void FillShape(TPicture& p, int x, int y, int w, int h,
               const std::function<bool(double, double)>& inside, TRGB c, double alpha) {
    Coverage(p, x, y, x + w, y + h, inside, Flat(c), alpha);
}

void FillCircle(TPicture& p, double cx, double cy, double r, TRGB c, double alpha) {
    FillEllipse(p, cx, cy, r, r, c, alpha);
}

void FillEllipse(TPicture& p, double cx, double cy, double rx, double ry, TRGB c, double alpha) {
    if (rx <= 0 || ry <= 0)
        return;
    Coverage(
        p, int(std::floor(cx - rx)), int(std::floor(cy - ry)), int(std::ceil(cx + rx)) + 1,
        int(std::ceil(cy + ry)) + 1,
        [=](double px, double py) {
            double u = (px - cx) / rx, v = (py - cy) / ry;
            return u * u + v * v <= 1;
        },
        Flat(c), alpha, true);
}

void FillRing(TPicture& p, double cx, double cy, double outer, double inner, TRGB c, double alpha) {
    Coverage(
        p, int(std::floor(cx - outer)), int(std::floor(cy - outer)), int(std::ceil(cx + outer)) + 1,
        int(std::ceil(cy + outer)) + 1,
        [=](double px, double py) {
            double d2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
            return d2 <= outer * outer && d2 >= inner * inner;
        },
        Flat(c), alpha);
}

void FillPolygon(TPicture& p, const std::vector<TPointF>& points, TRGB c, double alpha) {
    if (points.size() < 3)
        return;
    double minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY;
    for (const TPointF& q : points) {
        minX = std::min(minX, q.X);
        maxX = std::max(maxX, q.X);
        minY = std::min(minY, q.Y);
        maxY = std::max(maxY, q.Y);
    }
    Coverage(
        p, int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)) + 1,
        int(std::ceil(maxY)) + 1,
        [&points](double px, double py) {
            bool in = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const TPointF &a = points[i], &b = points[j];
                if ((a.Y > py) != (b.Y > py) && px < a.X + (py - a.Y) * (b.X - a.X) / (b.Y - a.Y))
                    in = !in;
            }
            return in;
        },
        Flat(c), alpha, IsConvex(points));
}

void FillRoundRect(TPicture& p, double x, double y, double w, double h, double radius, TRGB c,
                   double alpha) {
    Coverage(
        p, int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)) + 1,
        int(std::ceil(y + h)) + 1,
        [=](double px, double py) { return InRoundRect(px, py, x, y, w, h, radius); }, Flat(c),
        alpha, true);
}

void FillRoundRectGradient(TPicture& p, double x, double y, double w, double h, double radius,
                           TRGB top, TRGB bottom, double alpha) {
    Coverage(
        p, int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)) + 1,
        int(std::ceil(y + h)) + 1,
        [=](double px, double py) { return InRoundRect(px, py, x, y, w, h, radius); },
        [=](int, int yy) { return Mix(top, bottom, h > 1 ? (yy + 0.5 - y) / h : 0); }, alpha, true);
}

void Line(TPicture& p, double x0, double y0, double x1, double y1, double thickness, TRGB c,
          double alpha) {
    double r = thickness / 2;
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    Coverage(
        p, int(std::floor(std::min(x0, x1) - r)), int(std::floor(std::min(y0, y1) - r)),
        int(std::ceil(std::max(x0, x1) + r)) + 1, int(std::ceil(std::max(y0, y1) + r)) + 1,
        [=](double px, double py) {
            double t = len2 > 0 ? Clamp01(((px - x0) * dx + (py - y0) * dy) / len2) : 0;
            double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
            return ex * ex + ey * ey <= r * r;
        },
        Flat(c), alpha, true);
}

void BevelRoundRect(TPicture& p, int x, int y, int w, int h, int radius, TRGB face, int bevel) {
    const TRGB edge = Shade(face, -0.7), light = Shade(face, 0.45), dark = Shade(face, -0.45);
    FillRoundRect(p, x, y, w, h, radius, edge);
    FillRoundRect(p, x + 1, y + 1, w - 2, h - 2, radius - 1, dark);
    FillRoundRect(p, x + 1, y + 1, w - 2 - bevel, h - 2 - bevel, radius - 1, light);
    const double fx = x + 1 + bevel, fy = y + 1 + bevel, fw = w - 2 - 2 * bevel,
                 fh = h - 2 - 2 * bevel;
    const double fr = std::max(0, radius - 1 - bevel);
    const TRGB top = Shade(face, 0.12), bottom = Shade(face, -0.18);
    Coverage(
        p, int(fx), int(fy), int(fx + fw) + 1, int(fy + fh) + 1,
        [=](double px, double py) { return InRoundRect(px, py, fx, fy, fw, fh, fr); },
        [=](int, int yy) { return Mix(top, bottom, fh > 1 ? (yy - fy) / (fh - 1) : 0); }, 1, true);
}

void BevelRect(TPicture& p, int x, int y, int w, int h, TRGB face, int bevel) {
    const TRGB light = Shade(face, 0.4), dark = Shade(face, -0.45);
    FillRect(p, x, y, w, h, dark);
    FillRect(p, x, y, w - bevel, h - bevel, light);
    VerticalGradient(p, x + bevel, y + bevel, w - 2 * bevel, h - 2 * bevel, Shade(face, 0.1),
                     Shade(face, -0.15));
}

void Glow(TPicture& p, double cx, double cy, double r, TRGB c, double strength) {
    if (r <= 0)
        return;
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double d = std::sqrt(dx * dx + dy * dy) / r;
            if (d < 1)
                Blend(p, x, y, c, strength * (1 - d) * (1 - d));
        }
}

void ShadedSphere(TPicture& p, double cx, double cy, double r, TRGB base) {
    if (r <= 0)
        return;
    Coverage(
        p, int(std::floor(cx - r)), int(std::floor(cy - r)), int(std::ceil(cx + r)) + 1,
        int(std::ceil(cy + r)) + 1,
        [=](double px, double py) {
            return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
        },
        [=](int x, int y) {
            double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r;
            double d2 = std::min(1.0, nx * nx + ny * ny);
            return LitColour(base, nx, ny, std::sqrt(1 - d2));
        },
        1, true);
}

void ForEllipseInt(int left, int top, int w, int h, const std::function<void(int, int)>& fn) {
    if (w <= 0 || h <= 0)
        return;
    // Doubled coordinates keep the centre of an even-sized box on the integer grid.
    const int64_t W = w, H = h, limit = W * W * H * H;
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) {
            int64_t X = 2 * int64_t(x) + 1 - (2 * int64_t(left) + W);
            int64_t Y = 2 * int64_t(y) + 1 - (2 * int64_t(top) + H);
            if (X * X * H * H + Y * Y * W * W <= limit)
                fn(x, y);
        }
}

void FillEllipseInt(TPicture& p, int left, int top, int w, int h, TRGB c) {
    ForEllipseInt(left, top, w, h, [&](int x, int y) { p.Put(x, y, c); });
}

void FillCircleInt(TPicture& p, int left, int top, int diameter, TRGB c) {
    FillEllipseInt(p, left, top, diameter, diameter, c);
}

void ForPolygonInt(const std::vector<TPoint>& points, const std::function<void(int, int)>& fn) {
    if (points.size() < 3)
        return;
    int minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY;
    for (const TPoint& q : points) {
        minX = std::min(minX, q.X);
        maxX = std::max(maxX, q.X);
        minY = std::min(minY, q.Y);
        maxY = std::max(maxY, q.Y);
    }
    for (int y = minY; y < maxY; ++y)
        for (int x = minX; x < maxX; ++x) {
            // The pixel centre in doubled coordinates, tested against every edge.
            const int64_t px = 2 * int64_t(x) + 1, py = 2 * int64_t(y) + 1;
            bool in = false;
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const int64_t ax = 2 * int64_t(points[i].X), ay = 2 * int64_t(points[i].Y);
                const int64_t bx = 2 * int64_t(points[j].X), by = 2 * int64_t(points[j].Y);
                if ((ay > py) == (by > py))
                    continue;
                // px < ax + (py - ay) * (bx - ax) / (by - ay), without division.
                int64_t lhs = (px - ax) * (by - ay), rhs = (py - ay) * (bx - ax);
                if (by - ay > 0 ? lhs < rhs : lhs > rhs)
                    in = !in;
            }
            if (in)
                fn(x, y);
        }
}

void FillPolygonInt(TPicture& p, const std::vector<TPoint>& points, TRGB c) {
    ForPolygonInt(points, [&](int x, int y) { p.Put(x, y, c); });
}

void ShadeRoundInt(TPicture& p, int left, int top, int w, int h, TRGB key, TRGB base) {
    if (w <= 0 || h <= 0)
        return;
    for (int y = std::max(top, 0); y < std::min(top + h, p.Height); ++y)
        for (int x = std::max(left, 0); x < std::min(left + w, p.Width); ++x) {
            TRGB& c = p.At(x, y);
            if (c == key)
                continue;
            double nx = (x + 0.5 - left) / w * 2 - 1, ny = (y + 0.5 - top) / h * 2 - 1;
            double d2 = std::min(1.0, nx * nx + ny * ny);
            c = OffKey(LitColour(base, nx, ny, std::sqrt(1 - d2)), key);
        }
}

int TextWidth(const std::string& text, int size, TFontStyle style) {
    return Text::Measure(text, size, style).Width;
}

int TextHeight(const std::string& text, int size, TFontStyle style) {
    return Text::Measure(text, size, style).Height;
}

void DrawText(TPicture& p, int x, int y, const std::string& text, int size, TFontStyle style,
              TRGB colour) {
    Text::Draw(p, x, y, text, size, style, colour);
}

void DrawTextCentered(TPicture& p, int cx, int y, const std::string& text, int size,
                      TFontStyle style, TRGB colour) {
    Text::Draw(p, cx - TextWidth(text, size, style) / 2, y, text, size, style, colour);
}

void DrawTextShadowed(TPicture& p, int x, int y, const std::string& text, int size,
                      TFontStyle style, TRGB colour, TRGB shadow) {
    Text::Draw(p, x + 1, y + 1, text, size, style, shadow);
    Text::Draw(p, x, y, text, size, style, colour);
}

void DrawTextGlow(TPicture& p, int x, int y, const std::string& text, int size, TFontStyle style,
                  TRGB colour, TRGB glow, int radius) {
    TTextImage image = Text::Render(text, size, style);
    if (image.Width == 0)
        return;
    // The halo at each pixel: the strongest nearby coverage, weakened with distance.
    const int W = image.Width + 2 * radius, H = image.Height + 2 * radius;
    std::vector<double> halo(size_t(W) * size_t(H), 0.0);
    for (int iy = 0; iy < image.Height; ++iy)
        for (int ix = 0; ix < image.Width; ++ix) {
            uint8_t a = image.Coverage[size_t(iy) * size_t(image.Width) + size_t(ix)];
            if (a == 0)
                continue;
            for (int oy = -radius; oy <= radius; ++oy)
                for (int ox = -radius; ox <= radius; ++ox) {
                    double d = std::sqrt(double(ox * ox + oy * oy)) / (radius + 1);
                    if (d >= 1)
                        continue;
                    double v = a / 255.0 * (1 - d) * (1 - d);
                    double& h =
                        halo[size_t(iy + oy + radius) * size_t(W) + size_t(ix + ox + radius)];
                    h = std::max(h, v);
                }
        }
    for (int hy = 0; hy < H; ++hy)
        for (int hx = 0; hx < W; ++hx)
            Blend(p, x - radius + hx, y - radius + hy, glow,
                  halo[size_t(hy) * size_t(W) + size_t(hx)]);
    Text::Draw(p, x, y, text, size, style, colour);
}

} // namespace Paint
