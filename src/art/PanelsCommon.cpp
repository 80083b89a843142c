// What the panel pictures share: bevelled titles, the gunmetal plate, stars, key caps and the
// scaled drawing of other pictures.
#include "art/Art.h"
#include "art/FrameParts.h"
#include "art/Paint.h"

#include <algorithm>
#include <cmath>

namespace FrameArt {

using namespace Paint;

namespace {

// Blurs the grid in place with a box of the given radius, across and then down.
void BoxBlur(std::vector<double>& grid, int w, int h, int radius) {
    std::vector<double> line;
    auto pass = [&](int count, int length, auto at) {
        for (int k = 0; k < count; ++k) {
            line.assign(size_t(length), 0.0);
            double sum = 0;
            for (int i = -radius; i < length + radius; ++i) {
                if (i + radius < length)
                    sum += at(k, i + radius);
                if (i - radius - 1 >= 0)
                    sum -= at(k, i - radius - 1);
                if (i >= 0 && i < length)
                    line[size_t(i)] = sum / (2 * radius + 1);
            }
            for (int i = 0; i < length; ++i)
                at(k, i) = line[size_t(i)];
        }
    };
    pass(h, w,
         [&](int row, int i) -> double& { return grid[size_t(row) * size_t(w) + size_t(i)]; });
    pass(w, h,
         [&](int col, int i) -> double& { return grid[size_t(i) * size_t(w) + size_t(col)]; });
}

} // namespace

void DrawTitle(TPicture& p, int cx, int y, const std::string& text, int size, TRGB top, TRGB bottom,
               TRGB glow) {
    const TTextImage a = Text::Render(text, size, TFontStyle::Bold);
    if (a.Width == 0)
        return;
    const int x0 = cx - a.Width / 2;
    auto cov = [&a](int ix, int iy) -> double {
        if (ix < 0 || iy < 0 || ix >= a.Width || iy >= a.Height)
            return 0;
        return a.Coverage[size_t(iy) * size_t(a.Width) + size_t(ix)] / 255.0;
    };
    // The rows the ink really uses, for the gradient.
    int inkTop = a.Height, inkBottom = 0;
    for (int iy = 0; iy < a.Height; ++iy)
        for (int ix = 0; ix < a.Width; ++ix)
            if (cov(ix, iy) > 0) {
                inkTop = std::min(inkTop, iy);
                inkBottom = std::max(inkBottom, iy);
            }
    // Glow: the coverage blurred wide (two box blurs each way); outline: the coverage grown by
    // two pixels.
    const int r = std::max(3, size / 6), pad = r + 3;
    const int gw = a.Width + 2 * pad, gh = a.Height + 2 * pad;
    std::vector<double> glowMap(size_t(gw) * size_t(gh), 0.0);
    for (int iy = 0; iy < a.Height; ++iy)
        for (int ix = 0; ix < a.Width; ++ix)
            glowMap[size_t(iy + pad) * size_t(gw) + size_t(ix + pad)] = cov(ix, iy);
    BoxBlur(glowMap, gw, gh, r / 2 + 1);
    BoxBlur(glowMap, gw, gh, r / 2 + 1);
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
            const int ix = gx - pad, iy = gy - pad;
            double outline = 0;
            for (int oy = -2; oy <= 2; ++oy)
                for (int ox = -2; ox <= 2; ++ox)
                    if (ox * ox + oy * oy <= 5)
                        outline = std::max(outline, cov(ix + ox, iy + oy));
            const double halo = std::min(1.0, glowMap[size_t(gy) * size_t(gw) + size_t(gx)] * 2.2);
            Blend(p, x0 + ix, y + iy, glow, halo * 0.9);
            Blend(p, x0 + ix, y + iy, RGB(8, 14, 30), outline);
        }
    // The letters: a chrome gradient with a horizon, bevelled toward the top-left light.
    const TRGB mid = Mix(top, bottom, 0.4);
    for (int iy = 0; iy < a.Height; ++iy)
        for (int ix = 0; ix < a.Width; ++ix) {
            double c = cov(ix, iy);
            if (c == 0)
                continue;
            double t = inkBottom > inkTop ? double(iy - inkTop) / (inkBottom - inkTop) : 0;
            TRGB fill = t < 0.52
                            ? Mix(top, mid, t / 0.52)
                            : Mix(Shade(bottom, -0.35), Shade(bottom, 0.25), (t - 0.52) / 0.48);
            double e = cov(ix - 1, iy - 1) - cov(ix + 1, iy + 1);
            if (e < 0)
                fill = Shade(fill, 0.65 * -e);
            else if (e > 0)
                fill = Shade(fill, -0.45 * e);
            Blend(p, x0 + ix, y + iy, fill, c);
        }
}

void PanelPlate(TPicture& p, int x, int y, int w, int h, int radius) {
    FillRoundRect(p, x, y, w, h, radius, EdgeDark);
    FillRoundRect(p, x + 1, y + 1, w - 2, h - 2, radius - 1, MetalShine);
    FillRoundRect(p, x + 2, y + 2, w - 3, h - 3, radius - 2, MetalDark);
    FillRoundRectGradient(p, x + 2, y + 2, w - 4, h - 4, radius - 2, MetalLight, MetalMid);
    FillRoundRect(p, x + 5, y + 5, w - 10, h - 10, radius - 5, EdgeDark);
    FillRoundRect(p, x + 6, y + 6, w - 12, h - 12, radius - 6, CyanLight);
    FillRoundRect(p, x + 7, y + 7, w - 14, h - 14, radius - 7, CyanDim);
    FillRoundRectGradient(p, x + 8, y + 8, w - 16, h - 16, radius - 8, GlassTop, GlassBottom);
    // A faint sheen across the upper glass.
    FillPolygon(p,
                {{double(x + 8 + radius), double(y + 8)},
                 {double(x + w / 2), double(y + 8)},
                 {double(x + 8), double(y + h / 3)},
                 {double(x + 8), double(y + 8 + radius)}},
                RGB(140, 190, 240), 0.04);
}

void Starfield(TPicture& p, int x, int y, int w, int h, uint32_t seed) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            double n = Noise(xx, yy, seed);
            if (n > 0.996)
                Blend(p, xx, yy, RGB(200, 220, 255), (n - 0.996) / 0.004);
            else if (n > 0.990)
                Blend(p, xx, yy, RGB(90, 110, 150), 0.6);
        }
}

void KeyCap(TPicture& p, int x, int y, int w, const std::string& legend) {
    FillRoundRect(p, x, y, w, 18, 4, EdgeDark);
    FillRoundRect(p, x + 1, y + 1, w - 2, 16, 3, MetalShine);
    FillRoundRect(p, x + 2, y + 2, w - 3, 15, 3, MetalDark);
    FillRoundRectGradient(p, x + 2, y + 2, w - 4, 13, 2.5, RGB(120, 130, 146), RGB(78, 86, 99));
    DrawTextCentered(p, x + w / 2, y + 2, legend, 11, TFontStyle::Bold, RGB(240, 246, 252));
}

void DrawScaled(TPicture& p, int x, int y, int w, int h, const TPicture& src, int sx, int sy,
                int sw, int sh, bool transparent, TRGB key) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            // The source area under this target pixel, in source pixels.
            const double ax = sx + double(tx) * sw / w, bx = sx + double(tx + 1) * sw / w;
            const double ay = sy + double(ty) * sh / h, by = sy + double(ty + 1) * sh / h;
            double r = 0, g = 0, b = 0, shown = 0, area = 0;
            for (int py = int(std::floor(ay)); py < int(std::ceil(by)); ++py)
                for (int px = int(std::floor(ax)); px < int(std::ceil(bx)); ++px) {
                    double wx = std::min(bx, px + 1.0) - std::max(ax, double(px));
                    double wy = std::min(by, py + 1.0) - std::max(ay, double(py));
                    double a = wx * wy;
                    if (a <= 0)
                        continue;
                    area += a;
                    if (!src.Inside(px, py))
                        continue;
                    TRGB c = src.At(px, py);
                    if (transparent && c == key)
                        continue;
                    r += RedOf(c) * a;
                    g += GreenOf(c) * a;
                    b += BlueOf(c) * a;
                    shown += a;
                }
            if (shown <= 0 || area <= 0)
                continue;
            TRGB c =
                RGB(uint8_t(r / shown + 0.5), uint8_t(g / shown + 0.5), uint8_t(b / shown + 0.5));
            Blend(p, x + tx, y + ty, c, shown / area);
        }
}

TObjectPictures::TObjectPictures()
    : FImages(Art::ObjectImages("DXImageList")), FBonus(Art::ObjectImages("DXBonusImage")),
      FFiles(Art::ObjectFiles()) {}

TIcon TObjectPictures::Item(const std::string& name) const {
    for (const auto* list : {&FImages, &FBonus})
        for (const TArtImage& item : *list)
            if (item.Name == name)
                return {&item.Picture, item.PatternWidth, item.PatternHeight, item.Transparent,
                        item.TransparentColor};
    return {};
}

TIcon TObjectPictures::File(const std::string& path, int frames, TRGB key) const {
    for (const TArtFile& file : FFiles)
        if (file.Path == path)
            return {&file.Picture, file.Picture.Width / frames, file.Picture.Height, true, key};
    return {};
}

void DrawIcon(TPicture& p, int x, int y, int w, int h, const TIcon& icon, TRGB fallback) {
    if (!icon.Picture || icon.Picture->Empty()) {
        BevelRoundRect(p, x, y, w, h, std::min(w, h) / 3, fallback, 1);
        return;
    }
    const int fw = icon.FrameWidth > 0 ? icon.FrameWidth : icon.Picture->Width;
    const int fh = icon.FrameHeight > 0 ? icon.FrameHeight : icon.Picture->Height;
    int dw = w, dh = fh * w / fw;
    if (dh > h) {
        dh = h;
        dw = fw * h / fh;
    }
    DrawScaled(p, x + (w - dw) / 2, y + (h - dh) / 2, dw, dh, *icon.Picture, 0, 0, fw, fh,
               icon.Transparent, icon.Key);
}

} // namespace FrameArt
