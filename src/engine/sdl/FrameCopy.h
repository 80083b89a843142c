// The present path's pixel work, free of any device: finding the parts of a frame that changed
// since the last present, and turning RGB565 pixels into the window's 32-bit pixels exactly as
// SDL's own conversion does (so the screen shows the same colours as through SDL), at whole
// multiples of their size or, sharply, at any size between. Header-only, so that tests and
// benchmarks use this very code.
#pragma once

#include "engine/Prefetch.h"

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
// onBand, when given, is handed each band's rectangle as soon as it is found, before the join.
struct TNoBand {
    void operator()(const TRect&) const {}
};
template <class TOnBand = TNoBand>
inline void AppendChangedRects(const uint16_t* now, const uint16_t* before, int width,
                               const TRect& area, std::vector<TRect>& out,
                               TOnBand&& onBand = TNoBand{}) {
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
        onBand(TRect{x1, band, x2 - x1, rows});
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
template <class TOnBand = TNoBand>
inline void ChangedRectsWithin(const uint16_t* now, const uint16_t* before, int width, int height,
                               const std::vector<TRect>& areas, std::vector<TRect>& out,
                               TOnBand&& onBand = TNoBand{}) {
    out.clear();
    auto clipped = [&](const TRect& a) {
        const int x1 = std::max(a.X, 0), y1 = std::max(a.Y, 0);
        const int x2 = int(std::min<int64_t>(int64_t(a.X) + a.W, width));
        const int y2 = int(std::min<int64_t>(int64_t(a.Y) + a.H, height));
        return TRect{x1, y1, x2 - x1, y2 - y1};
    };
    // Every area's rows of the last frame asked for at once, so that they arrive together.
    for (const TRect& a : areas)
        if (const TRect r = clipped(a); r.W > 0 && r.H > 0)
            PrefetchRows(before + size_t(r.Y) * size_t(width) + size_t(r.X), ptrdiff_t(width) * 2,
                         size_t(r.W) * 2, r.H, false);
    for (const TRect& a : areas)
        if (const TRect r = clipped(a); r.W > 0 && r.H > 0)
            AppendChangedRects(now, before, width, r, out, onBand);
}

// The same in one pass that also brings `before` up to date: each band that changed is copied
// from now into before and handed to send (to be converted into the window's pixels) as soon
// as it is found, while its rows are still in the cache. An area that overlaps one taken
// earlier finds nothing left to take where they overlap.
template <class TSend>
inline void TakeChangedRectsWithin(const uint16_t* now, uint16_t* before, int width, int height,
                                   const std::vector<TRect>& areas, std::vector<TRect>& out,
                                   TSend&& send) {
    ChangedRectsWithin(now, before, width, height, areas, out, [&](const TRect& band) {
        for (int y = band.Y; y < band.Y + band.H; ++y) {
            const size_t at = size_t(y) * size_t(width) + size_t(band.X);
            std::memcpy(before + at, now + at, size_t(band.W) * 2);
        }
        send(band);
    });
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

// Where the picture goes in a window: the largest size of the frame's own shape that fits,
// centred, with bars on the other sides.
struct TFit {
    int X = 0, Y = 0, W = 0, H = 0;
    int FrameW = 0, FrameH = 0;
    bool operator==(const TFit&) const = default;
    // The factor when it is a whole number (the pixels stay exact squares), else 0.
    int WholeScale() const {
        if (FrameW <= 0 || W % FrameW != 0 || W / FrameW < 1 || H != FrameH * (W / FrameW))
            return 0;
        return W / FrameW;
    }
    // Larger than the frame, but not by a whole factor.
    bool Fractional() const { return W > FrameW && WholeScale() == 0; }
};

inline TFit FitInside(int windowW, int windowH, int frameW, int frameH) {
    TFit fit;
    fit.FrameW = frameW;
    fit.FrameH = frameH;
    if (windowW <= 0 || windowH <= 0 || frameW <= 0 || frameH <= 0)
        return fit;
    // Whole numbers only: the width decides when the window is the narrower shape.
    if (int64_t(windowW) * frameH <= int64_t(windowH) * frameW) {
        fit.W = windowW;
        fit.H = int(int64_t(frameH) * windowW / frameW);
    } else {
        fit.H = windowH;
        fit.W = int(int64_t(frameW) * windowH / frameH);
    }
    fit.X = (windowW - fit.W) / 2;
    fit.Y = (windowH - fit.H) / 2;
    return fit;
}

// Two 32-bit pixels mixed channel by channel, `weight` 256ths of the first (0 to 256); the top
// byte is the first's. Equal pixels give themselves exactly.
constexpr uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t other = 256 - weight;
    const uint32_t rb = (((a & 0xFF00FFu) * weight + (b & 0xFF00FFu) * other) >> 8) & 0xFF00FFu;
    const uint32_t g = (((a & 0xFF00u) * weight + (b & 0xFF00u) * other) >> 8) & 0xFF00u;
    return (a & 0xFF000000u) | rb | g;
}

// A frame scaled up by a factor that is not whole, sharply: every target pixel is the average of
// the frame pixels its square covers, as a whole-multiple upscale followed by an averaging step
// down would give, without the upscale's cost. A target pixel inside one frame pixel keeps its
// colour exactly; only those straddling a frame pixel's edge mix the two sides, so every frame
// pixel shows as an even block with soft edges one pixel wide, and no column is wider than the
// next (as nearest-pixel scaling would make them).
class TSharpScale {
public:
    // For a frame of frameW x frameH shown at outW x outH, each larger.
    void Resize(int frameW, int frameH, int outW, int outH) {
        if (frameW == FFrameW && frameH == FFrameH && outW == FOutW && outH == FOutH)
            return;
        FFrameW = frameW;
        FFrameH = frameH;
        FOutW = outW;
        FOutH = outH;
        Taps(FColumns, frameW, outW);
        Taps(FRows, frameH, outH);
    }

    // The target pixels (from the picture's corner) that read any pixel of a frame rectangle:
    // what must be drawn again when that rectangle changed.
    TRect Covering(const TRect& r) const {
        const int x1 = int(int64_t(r.X) * FOutW / FFrameW);
        const int x2 = int((int64_t(r.X + r.W) * FOutW + FFrameW - 1) / FFrameW);
        const int y1 = int(int64_t(r.Y) * FOutH / FFrameH);
        const int y2 = int((int64_t(r.Y + r.H) * FOutH + FFrameH - 1) / FFrameH);
        return {x1, y1, std::min(x2, FOutW) - x1, std::min(y2, FOutH) - y1};
    }

    // Writes the target pixels of out (a rectangle of the picture, from its corner) into a
    // 32-bit target whose Origin is the picture's corner, reading the whole frame around them.
    void Draw(const uint16_t* frame, const TRect& out, const TTarget& target, TExpand how) {
        if (out.W <= 0 || out.H <= 0)
            return;
        // The frame's columns that the target's columns read, converted once per frame row.
        FFirst = FColumns[size_t(out.X)].First;
        FCount = std::min(FColumns[size_t(out.X + out.W - 1)].First + 2, FFrameW) - FFirst;
        FConverted.resize(size_t(FCount) + 1);
        for (std::vector<uint32_t>& row : FWide)
            row.resize(size_t(out.W));
        FWideRow[0] = FWideRow[1] = -1;
        for (int y = out.Y; y < out.Y + out.H; ++y) {
            const TTap& tap = FRows[size_t(y)];
            const uint32_t* upper = Wide(frame, tap.First, out, how);
            auto* to = reinterpret_cast<uint32_t*>(target.Pixels +
                                                   ptrdiff_t(target.OriginY + y) * target.Pitch) +
                       target.OriginX + out.X;
            if (tap.Weight == 256) {
                std::memcpy(to, upper, size_t(out.W) * 4);
                continue;
            }
            const uint32_t* lower = Wide(frame, tap.First + 1, out, how);
            for (int x = 0; x < out.W; ++x)
                to[x] = Mix(upper[x], lower[x], tap.Weight);
        }
    }

private:
    // A target column's or row's frame pixels: First, and First + 1 unless Weight (256ths of
    // First) is all of it.
    struct TTap {
        int First = 0;
        uint32_t Weight = 256;
    };
    static void Taps(std::vector<TTap>& taps, int frame, int out) {
        taps.assign(size_t(out), {});
        for (int i = 0; i < out; ++i) {
            // Target pixel i covers the frame from i * frame / out to (i + 1) * frame / out;
            // counted in 1/out of a frame pixel, all whole numbers.
            const int64_t from = int64_t(i) * frame, to = from + frame;
            const int first = int(from / out);
            const int64_t edge = int64_t(first + 1) * out;
            taps[size_t(i)].First = first;
            if (to > edge)
                taps[size_t(i)].Weight = uint32_t(((edge - from) * 256 + frame / 2) / frame);
        }
    }
    // Frame row y scaled across the target's columns of out, kept while the next target row
    // needs it too.
    const uint32_t* Wide(const uint16_t* frame, int y, const TRect& out, TExpand how) {
        for (int k = 0; k < 2; ++k)
            if (FWideRow[k] == y)
                return FWide[k].data();
        // The row that is not the other target row's upper one goes.
        const int k = FWideRow[0] == y - 1 ? 1 : 0;
        FWideRow[k] = y;
        RowTo8888(frame + size_t(y) * size_t(FFrameW) + size_t(FFirst), FConverted.data(), FCount,
                  how);
        FConverted[size_t(FCount)] = FConverted[size_t(FCount) - 1];
        uint32_t* wide = FWide[k].data();
        for (int x = 0; x < out.W; ++x) {
            const TTap& tap = FColumns[size_t(out.X + x)];
            const uint32_t* at = FConverted.data() + (tap.First - FFirst);
            wide[x] = tap.Weight == 256 ? at[0] : Mix(at[0], at[1], tap.Weight);
        }
        return wide;
    }

    int FFrameW = 0, FFrameH = 0, FOutW = 0, FOutH = 0;
    std::vector<TTap> FColumns, FRows;
    int FFirst = 0, FCount = 0;
    std::vector<uint32_t> FConverted;
    std::vector<uint32_t> FWide[2];
    int FWideRow[2] = {-1, -1};
};

// The changed rectangles of a frame sent to a 32-bit target (a window's surface) where the
// picture takes fit: at a whole multiple, or sharply at a size between. written gets the
// target's rectangles that changed, for telling the window system.
class TFitCopy {
public:
    void SetFit(const TFit& fit) {
        FFit = fit;
        if (fit.Fractional())
            FSharp.Resize(fit.FrameW, fit.FrameH, fit.W, fit.H);
    }
    const TFit& Fit() const { return FFit; }
    // True when the fit is one the copy can make: the frame's size or larger.
    bool Usable() const { return FFit.W >= FFit.FrameW && FFit.FrameW > 0; }

    // The rectangle of the picture (from its corner) that frame rectangle r changes.
    TRect Picture(const TRect& r) const {
        if (const int s = FFit.WholeScale())
            return {r.X * s, r.Y * s, r.W * s, r.H * s};
        return FSharp.Covering(r);
    }
    // Draws picture rectangle place, which frame rectangle r changed (Picture(r)), into the
    // target, whose Origin is the picture's corner.
    void Draw(const uint16_t* frame, const TRect& r, const TRect& place, TTarget target,
              std::vector<uint32_t>& row) {
        if (const int s = FFit.WholeScale()) {
            target.Scale = s;
            CopyRect(frame, FFit.FrameW, r, target, row);
        } else {
            FSharp.Draw(frame, place, target, target.Expand);
        }
    }

    // The target's rectangle (from its corner) that frame rectangle r changes.
    TRect InTarget(const TRect& r) const {
        const TRect place = Picture(r);
        return {FFit.X + place.X, FFit.Y + place.Y, place.W, place.H};
    }
    // Sends a changed rectangle to the target (target.Pixels its corner: the picture goes where
    // the fit places it) and returns the target's rectangle that changed.
    TRect CopyOne(const uint16_t* frame, const TRect& r, TTarget target,
                  std::vector<uint32_t>& row) {
        target.OriginX = FFit.X;
        target.OriginY = FFit.Y;
        Draw(frame, r, Picture(r), target, row);
        return InTarget(r);
    }
    // The same for every changed rectangle; written, when given, gets the target's rectangles.
    void Copy(const uint16_t* frame, const std::vector<TRect>& changed, const TTarget& target,
              std::vector<uint32_t>& row, std::vector<TRect>* written) {
        if (written)
            written->clear();
        // The target's rows, which the window system read since the last frame, asked for
        // all at once before any is written.
        for (const TRect& r : changed) {
            const TRect place = Picture(r);
            PrefetchRows(target.Pixels + ptrdiff_t(FFit.Y + place.Y) * target.Pitch +
                             ptrdiff_t(FFit.X + place.X) * target.BytesPerPixel,
                         target.Pitch, size_t(place.W) * size_t(target.BytesPerPixel), place.H,
                         true);
        }
        for (const TRect& r : changed) {
            const TRect sent = CopyOne(frame, r, target, row);
            if (written)
                written->push_back(sent);
        }
    }

private:
    TFit FFit;
    TSharpScale FSharp;
};

} // namespace FrameCopy
