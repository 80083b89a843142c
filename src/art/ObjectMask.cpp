// Integer masks, clipping and frame rows for the game objects' pictures.
#include "art/ObjectMask.h"

#include <cmath>

namespace ObjectArt {

TMask::TMask(int width, int height)
    : Width(width), Height(height), FBits(size_t(width) * size_t(height), 0) {}

bool TMask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return false;
    return FBits[size_t(y) * size_t(Width) + size_t(x)] != 0;
}

void TMask::Set(int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= Width || y >= Height)
        return;
    FBits[size_t(y) * size_t(Width) + size_t(x)] = on ? 1 : 0;
}

void TMask::AddRect(int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            Set(xx, yy);
}

void TMask::CutRect(int x, int y, int w, int h) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            Set(xx, yy, false);
}

void TMask::AddEllipse(int left, int top, int w, int h) {
    Paint::ForEllipseInt(left, top, w, h, [this](int x, int y) { Set(x, y); });
}

void TMask::CutEllipse(int left, int top, int w, int h) {
    Paint::ForEllipseInt(left, top, w, h, [this](int x, int y) { Set(x, y, false); });
}

void TMask::AddPolygon(const std::vector<Paint::TPoint>& points) {
    Paint::ForPolygonInt(points, [this](int x, int y) { Set(x, y); });
}

void TMask::AddRoundedRect(int x, int y, int w, int h, const std::vector<int>& insets) {
    for (int row = 0; row < h; ++row) {
        int fromEdge = row < h - 1 - row ? row : h - 1 - row;
        int inset = fromEdge < int(insets.size()) ? insets[size_t(fromEdge)] : 0;
        for (int col = inset; col < w - inset; ++col)
            Set(x + col, y + row);
    }
}

TPicture Clip(const TPicture& painting, const TMask& mask, TRGB key) {
    TPicture out(mask.Width, mask.Height, key);
    for (int y = 0; y < mask.Height; ++y)
        for (int x = 0; x < mask.Width; ++x)
            if (mask.At(x, y) && painting.Inside(x, y))
                out.At(x, y) = Paint::OffKey(painting.At(x, y), key);
    return out;
}

TPicture Row(const std::vector<TPicture>& frames) {
    if (frames.empty())
        return {};
    int w = frames[0].Width, h = frames[0].Height;
    TPicture out(w * int(frames.size()), h);
    for (size_t i = 0; i < frames.size(); ++i)
        out.Paste(frames[i], w * int(i), 0);
    return out;
}

namespace {
// cos(k * 2 pi / 32) * 1024 for k = 0 to 8.
constexpr int QuarterCos[9] = {1024, 1004, 946, 851, 724, 569, 392, 200, 0};
} // namespace

int Cos32(int step) {
    int k = ((step % 32) + 32) % 32;
    if (k <= 8)
        return QuarterCos[k];
    if (k <= 16)
        return -QuarterCos[16 - k];
    if (k <= 24)
        return -QuarterCos[k - 16];
    return QuarterCos[32 - k];
}

int Sin32(int step) {
    return Cos32(step - 8);
}

double SoftNoise(double x, double y, double cell, uint32_t seed) {
    double u = x / cell, v = y / cell;
    int i = int(std::floor(u)), j = int(std::floor(v));
    double fu = u - i, fv = v - j;
    fu = fu * fu * (3 - 2 * fu);
    fv = fv * fv * (3 - 2 * fv);
    double a = Paint::Noise(i, j, seed), b = Paint::Noise(i + 1, j, seed);
    double c = Paint::Noise(i, j + 1, seed), d = Paint::Noise(i + 1, j + 1, seed);
    return (a + (b - a) * fu) * (1 - fv) + (c + (d - c) * fu) * fv;
}

int Jitter(int a, int b, uint32_t seed, int n) {
    if (n <= 0)
        return 0;
    uint32_t h = uint32_t(a) * 0x9E3779B1u ^ uint32_t(b) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return int(h % uint32_t(n));
}

} // namespace ObjectArt
