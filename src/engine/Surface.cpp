// RGB565 surfaces: conversion from pictures, fills and the run-skipping blit.
#include "engine/Surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

namespace {
std::atomic<uint64_t> GAssigns{0};

// Copies n pixels between surfaces (never the same one). Most opaque runs of a sprite's rows
// are short, where a call of memcpy costs more than the copy: up to 127 pixels are moved inline,
// 32 at a time and the rest as two fixed-size moves that overlap in the middle, each reading
// only the source.
inline void CopyRun(uint16_t* to, const uint16_t* from, size_t n) {
    auto two = [&](auto size) {
        constexpr size_t k = decltype(size)::value; // pixels a move
        std::memcpy(to, from, k * 2);
        std::memcpy(to + n - k, from + n - k, k * 2);
    };
    if (n >= 32) {
        if (n >= 128) {
            std::memcpy(to, from, n * 2);
            return;
        }
        for (; n > 64; n -= 32, to += 32, from += 32)
            std::memcpy(to, from, 64);
        two(std::integral_constant<size_t, 32>{});
    } else if (n >= 16)
        two(std::integral_constant<size_t, 16>{});
    else if (n >= 8)
        two(std::integral_constant<size_t, 8>{});
    else if (n >= 4)
        two(std::integral_constant<size_t, 4>{});
    else if (n >= 2)
        two(std::integral_constant<size_t, 2>{});
    else if (n == 1)
        *to = *from;
}
} // namespace

uint64_t TSurface::Assigns() {
    return GAssigns.load(std::memory_order_relaxed);
}

void TSurface::Damage(int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Width);
    y2 = std::min(y2, Height);
    if (x1 >= x2 || y1 >= y2)
        return;
    if (FDamage.Empty()) {
        FDamage = {x1, y1, x2, y2};
        return;
    }
    FDamage.X1 = std::min(FDamage.X1, x1);
    FDamage.Y1 = std::min(FDamage.Y1, y1);
    FDamage.X2 = std::max(FDamage.X2, x2);
    FDamage.Y2 = std::max(FDamage.Y2, y2);
}

void TSurface::NoteChanged(const TBox& box) {
    const TBox b{std::max(box.X1, 0), std::max(box.Y1, 0), std::min(box.X2, Width),
                 std::min(box.Y2, Height)};
    if (b.Empty())
        return;
    if (FChanged.size() >= MostChanges) {
        TBox& hull = FChanged.front();
        for (const TBox& c : FChanged) {
            hull.X1 = std::min(hull.X1, c.X1);
            hull.Y1 = std::min(hull.Y1, c.Y1);
            hull.X2 = std::max(hull.X2, c.X2);
            hull.Y2 = std::max(hull.Y2, c.Y2);
        }
        FChanged.resize(1);
    }
    FChanged.push_back(b);
}

void TSurface::TakeChanges(std::vector<TBox>& out) {
    out.insert(out.end(), FChanged.begin(), FChanged.end());
    FChanged.clear();
    if (!FDamage.Empty())
        out.push_back(FDamage);
}

TSurface::TSurface(int width, int height)
    : Width(std::max(width, 0)), Height(std::max(height, 0)),
      Pixels(size_t(Width) * size_t(Height), 0) {}

void TSurface::Assign(const TPicture& picture, bool transparent, TRGB key) {
    GAssigns.fetch_add(1, std::memory_order_relaxed);
    Width = picture.Width;
    Height = picture.Height;
    FDamage = {0, 0, Width, Height};
    Pixels.assign(size_t(Width) * size_t(Height), 0);
    FMask.clear();
    FRuns.clear();
    FRunRow.clear();
    for (size_t i = 0; i < Pixels.size(); ++i)
        Pixels[i] = To565(picture.Pixels[i]);
    if (!transparent)
        return;
    // The mask comes from the exact 24-bit key, so colours that meet only after conversion to
    // 565 stay apart.
    FMask.assign(Pixels.size(), 0);
    for (size_t i = 0; i < Pixels.size(); ++i)
        FMask[i] = picture.Pixels[i] != key;
    FRunRow.reserve(size_t(Height) + 1);
    for (int y = 0; y < Height; ++y) {
        FRunRow.push_back(uint32_t(FRuns.size()));
        const uint8_t* m = FMask.data() + size_t(y) * size_t(Width);
        int x = 0;
        while (x < Width) {
            while (x < Width && !m[x])
                ++x;
            int start = x;
            while (x < Width && m[x])
                ++x;
            if (x > start) {
                FRuns.push_back(uint16_t(start));
                FRuns.push_back(uint16_t(x - start));
            }
        }
    }
    FRunRow.push_back(uint32_t(FRuns.size()));
}

bool TSurface::OpaqueOver(int x, int y, int w, int h) const {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || w > Width - x || h > Height - y)
        return false;
    if (FMask.empty())
        return true;
    // Each row shows wholly over the part only inside one run: the first that reaches past x.
    for (int row = y; row < y + h; ++row) {
        const uint32_t r = RunReaching(FRuns.data(), FRunRow.data(), row, x);
        if (r == FRunRow[size_t(row) + 1] || FRuns[r] > x || FRuns[r] + FRuns[r + 1] < x + w)
            return false;
    }
    return true;
}

void TSurface::Fill(uint16_t colour) {
    Damage(0, 0, Width, Height);
    std::fill(Pixels.begin(), Pixels.end(), colour);
}

void TSurface::FillRect(int x1, int y1, int x2, int y2, uint16_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Width);
    y2 = std::min(y2, Height);
    Damage(x1, y1, x2, y2);
    for (int y = y1; y < y2; ++y)
        std::fill(Row(y) + x1, Row(y) + std::max(x1, x2), colour);
}

void TSurface::Draw(const TSurface& src, int srcX, int srcY, int w, int h, int dstX, int dstY) {
    // Clip the source rectangle to the source, then the destination to this surface.
    if (srcX < 0) {
        w += srcX;
        dstX -= srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        h += srcY;
        dstY -= srcY;
        srcY = 0;
    }
    w = std::min(w, src.Width - srcX);
    h = std::min(h, src.Height - srcY);
    if (dstX < 0) {
        w += dstX;
        srcX -= dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        h += dstY;
        srcY -= dstY;
        dstY = 0;
    }
    w = std::min(w, Width - dstX);
    h = std::min(h, Height - dstY);
    if (w <= 0 || h <= 0)
        return;
    Damage(dstX, dstY, dstX + w, dstY + h);
    if (src.FMask.empty()) {
        for (int y = 0; y < h; ++y)
            CopyRun(Row(dstY + y) + dstX, src.Row(srcY + y) + srcX, size_t(w));
        return;
    }
    const int right = srcX + w;
    // Taken once: the copies write through plain pointers, which the compiler cannot tell apart
    // from the vectors' own.
    const uint16_t* const runs = src.FRuns.data();
    const uint32_t* const rowRuns = src.FRunRow.data();
    const uint16_t* const source = src.Pixels.data();
    uint16_t* const target = Pixels.data();
    for (int y = 0; y < h; ++y) {
        const int sy = srcY + y;
        const uint16_t* from = source + size_t(sy) * size_t(src.Width);
        uint16_t* to = target + size_t(dstY + y) * size_t(Width) + dstX; // source column srcX
        uint32_t r = rowRuns[size_t(sy)];
        const uint32_t last = rowRuns[size_t(sy) + 1];
        // A part of a wide picture (the engine redraws pieces of one): the first run that
        // reaches past srcX.
        if (srcX > 0 && last - r > 8)
            r = RunReaching(runs, rowRuns, sy, srcX);
        for (; r < last; r += 2) {
            int start = runs[r];
            int end = start + runs[r + 1];
            if (end <= srcX)
                continue;
            if (start >= right)
                break;
            start = std::max(start, srcX);
            end = std::min(end, right);
            CopyRun(to + (start - srcX), from + start, size_t(end - start));
        }
    }
}

TPicture TSurface::ToPicture() const {
    TPicture picture(Width, Height);
    for (size_t i = 0; i < Pixels.size(); ++i)
        picture.Pixels[i] = From565(Pixels[i]);
    return picture;
}
