// The present path's pixel work, free of any device: finding the parts of a frame that changed
// since the last present, and turning RGB565 pixels into the window's 32-bit pixels exactly as
// SDL's own conversion does (so the screen shows the same colours as through SDL), at whole
// multiples of their size. Header-only, so that tests and benchmarks use this very code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace FrameCopy {

// A rectangle of frame pixels: x, y, width, height.
struct TRect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const TRect&) const = default;
};

// Rows are compared in bands of this many; each band that changed gives one rectangle from its
// first to its last changed column.
constexpr int BandRows = 8;

// The first and one past the last index where two rows differ; first == last when they agree.
inline void ChangedSpan(const uint16_t* a, const uint16_t* b, int n, int& first, int& last) {
    int lo = 0;
#if defined(__SSE2__)
    // Most rows are unchanged: 32 pixels a step, differences gathered and tested once.
    const __m128i zero = _mm_setzero_si128();
    for (; lo + 32 <= n; lo += 32) {
        __m128i d = zero;
        for (int k = 0; k < 32; k += 8) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + lo + k));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + lo + k));
            d = _mm_or_si128(d, _mm_xor_si128(x, y));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(d, zero)) != 0xFFFF)
            break;
    }
    for (; lo + 8 <= n; lo += 8) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + lo));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + lo));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(x, y)) != 0xFFFF)
            break;
    }
#endif
    while (lo < n && a[lo] == b[lo])
        ++lo;
    if (lo == n) {
        first = last = n;
        return;
    }
    int hi = n;
#if defined(__SSE2__)
    for (; hi - 8 >= lo; hi -= 8) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + hi - 8));
        __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + hi - 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(x, y)) != 0xFFFF)
            break;
    }
#endif
    while (hi > lo && a[hi - 1] == b[hi - 1])
        --hi;
    first = lo;
    last = hi;
}

// Appends the rectangles where frame `now` differs from `before` (both width x height, rows
// packed) inside area, which lies in the frame: band by band, top to bottom, each band that
// changed giving one rectangle from its first to its last changed column; bands that changed
// over the same columns are joined. Every differing pixel of the area lies in one of them.
inline void AppendChangedRects(const uint16_t* now, const uint16_t* before, int width,
                               const TRect& area, std::vector<TRect>& out) {
    const size_t joinable = out.size();
    for (int band = area.Y; band < area.Y + area.H; band += BandRows) {
        const int rows = std::min(BandRows, area.Y + area.H - band);
        int x1 = area.X + area.W, x2 = area.X;
        for (int y = band; y < band + rows; ++y) {
            const size_t at = size_t(y) * size_t(width) + size_t(area.X);
            int first, last;
            ChangedSpan(now + at, before + at, area.W, first, last);
            if (first < last) {
                x1 = std::min(x1, area.X + first);
                x2 = std::max(x2, area.X + last);
            }
        }
        if (x1 >= x2)
            continue;
        if (out.size() > joinable) {
            TRect& up = out.back();
            if (up.Y + up.H == band && up.X == x1 && up.W == x2 - x1) {
                up.H += rows;
                continue;
            }
        }
        out.push_back({x1, band, x2 - x1, rows});
    }
}

// The rectangles where the whole of frame `now` differs from `before`.
inline void ChangedRects(const uint16_t* now, const uint16_t* before, int width, int height,
                         std::vector<TRect>& out) {
    out.clear();
    AppendChangedRects(now, before, width, {0, 0, width, height}, out);
}

// The same, looked for only inside the areas given (clipped to the frame), where the caller
// knows that everything else is unchanged. Overlapping areas may give overlapping rectangles.
inline void ChangedRectsWithin(const uint16_t* now, const uint16_t* before, int width, int height,
                               const std::vector<TRect>& areas, std::vector<TRect>& out) {
    out.clear();
    for (const TRect& a : areas) {
        const int x1 = std::max(a.X, 0), y1 = std::max(a.Y, 0);
        const int x2 = int(std::min<int64_t>(int64_t(a.X) + a.W, width));
        const int y2 = int(std::min<int64_t>(int64_t(a.Y) + a.H, height));
        if (x1 < x2 && y1 < y2)
            AppendChangedRects(now, before, width, {x1, y1, x2 - x1, y2 - y1}, out);
    }
}

// SDL expands RGB565 to 32 bits (X8R8G8B8) in two ways, and the screen has always shown
// whichever its path took: red and blue are v * 255 / 31 rounded down in both; a copy at the
// same size rounds green its own way (254 at the top) and sets the top byte, a scaled copy
// takes v * 255 / 63 rounded down and leaves the top byte clear.
enum class TExpand { Copy, Scaled };

// The multipliers that give green from its bits in place (bits 5 to 10), as a high half.
constexpr uint32_t GreenFactor(TExpand how) {
    return how == TExpand::Copy ? 8278 : 8290;
}

constexpr uint32_t To8888(uint16_t p, TExpand how = TExpand::Copy) {
    const uint32_t r = ((uint32_t(p) >> 11) * 1053) >> 7;
    const uint32_t g = ((uint32_t(p) & 0x07E0) * GreenFactor(how)) >> 16;
    const uint32_t b = ((uint32_t(p) & 31) * 1053) >> 7;
    return (how == TExpand::Copy ? 0xFF000000u : 0u) | r << 16 | g << 8 | b;
}

// Converts n pixels to 32 bits.
inline void RowTo8888(const uint16_t* from, uint32_t* to, int n, TExpand how = TExpand::Copy) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i mulRB = _mm_set1_epi16(1053);
    const __m128i mulG = _mm_set1_epi16(int16_t(GreenFactor(how)));
    const __m128i maskG = _mm_set1_epi16(0x07E0);
    const __m128i mask5 = _mm_set1_epi16(31);
    const __m128i alpha = _mm_set1_epi16(int16_t(how == TExpand::Copy ? 0xFF00 : 0));
    for (; i + 8 <= n; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        // r * 1053 and b * 1053 stay below 2^15, so the low 16 bits are the whole product.
        const __m128i r = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p, 11), mulRB), 7);
        const __m128i b = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p, mask5), mulRB), 7);
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, maskG), mulG);
        const __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
        const __m128i ar = _mm_or_si128(alpha, r);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi16(gb, ar));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), _mm_unpackhi_epi16(gb, ar));
    }
#endif
    for (; i < n; ++i)
        to[i] = To8888(from[i], how);
}

// A target of 32-bit or 16-bit pixels (a window's surface): the frame's pixel (0, 0) goes to
// (OriginX, OriginY), each frame pixel covering Scale x Scale target pixels.
struct TTarget {
    uint8_t* Pixels = nullptr;
    int Pitch = 0; // bytes from one row to the next
    int BytesPerPixel = 4;
    int OriginX = 0, OriginY = 0;
    int Scale = 1;
    // How 32-bit pixels are expanded: as SDL's copy at this size would, unless told.
    TExpand Expand = TExpand::Copy;
};

// Copies one rectangle of the frame to the target, converted and scaled; row is scratch space
// of at least rect.W * Scale pixels.
inline void CopyRect(const uint16_t* frame, int frameWidth, const TRect& rect,
                     const TTarget& target, std::vector<uint32_t>& row) {
    const int s = target.Scale;
    row.resize(size_t(rect.W) * size_t(s));
    for (int y = rect.Y; y < rect.Y + rect.H; ++y) {
        const uint16_t* from = frame + size_t(y) * size_t(frameWidth) + size_t(rect.X);
        uint8_t* first = target.Pixels + ptrdiff_t(target.OriginY + y * s) * target.Pitch +
                         ptrdiff_t(target.OriginX + rect.X * s) * target.BytesPerPixel;
        const size_t bytes = size_t(rect.W) * size_t(s) * size_t(target.BytesPerPixel);
        if (target.BytesPerPixel == 2) {
            if (s == 1) {
                std::memcpy(first, from, bytes);
            } else {
                auto* to = reinterpret_cast<uint16_t*>(row.data());
                for (int x = 0; x < rect.W; ++x)
                    std::fill_n(to + size_t(x) * size_t(s), s, from[x]);
                std::memcpy(first, to, bytes);
            }
        } else if (s == 1) {
            // Straight into the target: rows of a window surface are 4-byte aligned.
            RowTo8888(from, reinterpret_cast<uint32_t*>(first), rect.W, target.Expand);
        } else {
            std::vector<uint32_t>& wide = row;
            RowTo8888(from, wide.data() + size_t(rect.W) * size_t(s - 1), rect.W, target.Expand);
            const uint32_t* narrow = wide.data() + size_t(rect.W) * size_t(s - 1);
            // Spread left to right: pixel x is read before the writes reach its place.
            for (int x = 0; x < rect.W; ++x) {
                const uint32_t c = narrow[x];
                std::fill_n(wide.data() + size_t(x) * size_t(s), s, c);
            }
            std::memcpy(first, wide.data(), bytes);
        }
        for (int k = 1; k < s; ++k)
            std::memcpy(first + ptrdiff_t(k) * target.Pitch, first, bytes);
    }
}

} // namespace FrameCopy
