// The drawable form of a picture: RGB565 pixels with a one-bit transparency mask and the
// opaque runs of each row, so that a blit copies only what shows.
#pragma once

#include "engine/Picture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t To565(TRGB c) {
    return uint16_t(((RedOf(c) >> 3) << 11) | ((GreenOf(c) >> 2) << 5) | (BlueOf(c) >> 3));
}
// 565 back to 888 the way a display expands it (top bits repeated into the low bits).
constexpr TRGB From565(uint16_t p) {
    uint8_t r = uint8_t((p >> 11) & 31), g = uint8_t((p >> 5) & 63), b = uint8_t(p & 31);
    return RGB(uint8_t((r << 3) | (r >> 2)), uint8_t((g << 2) | (g >> 4)),
               uint8_t((b << 3) | (b >> 2)));
}

// A half-open rectangle of pixels, [X1, X2) x [Y1, Y2).
struct TBox {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool Empty() const { return X1 >= X2 || Y1 >= Y2; }
    bool operator==(const TBox&) const = default;
};

class TSurface {
public:
    TSurface() = default;
    TSurface(int width, int height);

    int Width = 0;
    int Height = 0;
    std::vector<uint16_t> Pixels;

    // Converts a picture; with transparent set, pixels exactly equal to key are transparent.
    void Assign(const TPicture& picture, bool transparent, TRGB key);
    bool Empty() const { return Width <= 0 || Height <= 0; }
    // True where a pixel shows (always true for an opaque surface).
    bool Opaque(int x, int y) const {
        return FMask.empty() || FMask[size_t(y) * size_t(Width) + size_t(x)] != 0;
    }

    // True when every pixel of the w x h part at (x, y) shows (false for a part not wholly on
    // the surface): drawn, it hides whatever lay under it there.
    bool OpaqueOver(int x, int y, int w, int h) const;

    uint16_t* Row(int y) { return Pixels.data() + size_t(y) * size_t(Width); }
    const uint16_t* Row(int y) const { return Pixels.data() + size_t(y) * size_t(Width); }

    void Fill(uint16_t colour);
    // Fills the half-open rectangle [x1, x2) x [y1, y2), clipped to the surface.
    void FillRect(int x1, int y1, int x2, int y2, uint16_t colour);
    // Draws the w x h part of src at (srcX, srcY) with its top-left corner at (dstX, dstY),
    // clipped to this surface; transparent pixels of src are skipped.
    void Draw(const TSurface& src, int srcX, int srcY, int w, int h, int dstX, int dstY);
    // The same picture as 24-bit colours (for screenshots and tests).
    TPicture ToPicture() const;

    // The box around every pixel written through Fill, FillRect and Draw since the last call,
    // which it empties: the sprite engine redraws it, so that whatever was drawn over its
    // frame (the status bars) is put right. Code that writes Pixels straight must call Damage.
    TBox TakeDamage() {
        TBox box = FDamage;
        FDamage = TBox{};
        return box;
    }
    void Damage(int x1, int y1, int x2, int y2);
    // For a presenter that sends only what changed: NoteChanged records a box a redraw rewrote
    // wholesale (the sprite engine, which takes the damage of its own drawing), and
    // TakeChanges moves every box noted since its last call into out, with the damage not yet
    // taken. Nothing outside those boxes changed since that call. A box noted while MostChanges
    // are kept (a presenter that has not taken them for a while) first turns those into their
    // hull, so that the boxes kept stay few.
    static constexpr size_t MostChanges = 512;
    void NoteChanged(const TBox& box);
    void TakeChanges(std::vector<TBox>& out);
    // Counts every Assign of any surface: a picture that changed under a sprite shows on the
    // next frame because the engine redraws everything when this moves.
    static uint64_t Assigns();

private:
    TBox FDamage;
    std::vector<TBox> FChanged;
    std::vector<uint8_t> FMask;    // 1 opaque, 0 transparent; empty when wholly opaque
    std::vector<uint32_t> FRunRow; // per row: index of its first run in FRuns, plus one end
    std::vector<uint16_t> FRuns;   // pairs (start, length) of opaque runs
    // The first run of the row that reaches past x (the row's end when none does), by
    // bisection over the row's runs, which end ever further right. Over plain pointers and
    // inline: the blit asks it for every row of a part, between copies the compiler cannot
    // tell apart from the vectors' own.
    static uint32_t RunReaching(const uint16_t* runs, const uint32_t* rowRuns, int row, int x) {
        const uint32_t first = rowRuns[size_t(row)];
        uint32_t lo = 0, hi = (rowRuns[size_t(row) + 1] - first) / 2;
        while (lo < hi) {
            const uint32_t mid = (lo + hi) / 2;
            const uint32_t at = first + 2 * mid;
            if (int(runs[at]) + runs[at + 1] <= x)
                lo = mid + 1;
            else
                hi = mid;
        }
        return first + 2 * lo;
    }
};
