// RGB565 surfaces: conversion from pictures, fills and the run-skipping blit.
#include "engine/Surface.h"

#include <algorithm>
#include <cstring>

TSurface::TSurface(int width, int height)
    : Width(std::max(width, 0)), Height(std::max(height, 0)),
      Pixels(size_t(Width) * size_t(Height), 0) {}

void TSurface::Assign(const TPicture& picture, bool transparent, TRGB key) {
    Width = picture.Width;
    Height = picture.Height;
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

void TSurface::Fill(uint16_t colour) {
    std::fill(Pixels.begin(), Pixels.end(), colour);
}

void TSurface::FillRect(int x1, int y1, int x2, int y2, uint16_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Width);
    y2 = std::min(y2, Height);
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
    if (src.FMask.empty()) {
        for (int y = 0; y < h; ++y)
            std::memcpy(Row(dstY + y) + dstX, src.Row(srcY + y) + srcX, size_t(w) * 2);
        return;
    }
    const int right = srcX + w;
    for (int y = 0; y < h; ++y) {
        const int sy = srcY + y;
        const uint16_t* from = src.Row(sy);
        uint16_t* to = Row(dstY + y) + dstX - srcX;
        for (uint32_t r = src.FRunRow[size_t(sy)]; r < src.FRunRow[size_t(sy) + 1]; r += 2) {
            int start = src.FRuns[r];
            int end = start + src.FRuns[r + 1];
            if (end <= srcX)
                continue;
            if (start >= right)
                break;
            start = std::max(start, srcX);
            end = std::min(end, right);
            std::memcpy(to + start, from + start, size_t(end - start) * 2);
        }
    }
}

TPicture TSurface::ToPicture() const {
    TPicture picture(Width, Height);
    for (size_t i = 0; i < Pixels.size(); ++i)
        picture.Pixels[i] = From565(Pixels[i]);
    return picture;
}
