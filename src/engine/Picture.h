// A 24-bit picture in memory: the form every picture takes before it becomes a drawable surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Colours are 0x00RRGGBB.
using TRGB = uint32_t;

constexpr TRGB RGB(uint8_t r, uint8_t g, uint8_t b) {
    return (TRGB(r) << 16) | (TRGB(g) << 8) | TRGB(b);
}
constexpr uint8_t RedOf(TRGB c) {
    return uint8_t(c >> 16);
}
constexpr uint8_t GreenOf(TRGB c) {
    return uint8_t(c >> 8);
}
constexpr uint8_t BlueOf(TRGB c) {
    return uint8_t(c);
}

class TPicture {
public:
    TPicture() = default;
    TPicture(int width, int height, TRGB fill = 0);

    int Width = 0;
    int Height = 0;
    std::vector<TRGB> Pixels; // row by row, top row first

    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    TRGB& At(int x, int y) { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    TRGB At(int x, int y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    // Writes a pixel when (x, y) lies inside; outside is ignored.
    void Put(int x, int y, TRGB c) {
        if (Inside(x, y))
            At(x, y) = c;
    }
    // Copies src into this picture with its top-left corner at (x, y), clipped.
    void Paste(const TPicture& src, int x, int y);
};

// The largest picture the game reads, in pixels a side: more than any of its pictures needs.
constexpr int MaxPictureSide = 4096;

// The text of every picture file refused.
constexpr const char* InvalidBitmapText = "Bitmap image is not valid";

// Reads a Windows bitmap (1, 4, 8, 16, 24 or 32 bits, plain, run-length coded or with colour
// masks). Throws EFOpenError "Cannot open file %s" when the file cannot be read (as the game
// reads files: TFileSystem::ReadFile) and EInvalidGraphic "Bitmap image is not valid" when it
// is no bitmap. displayName is the path as the error message names it.
TPicture LoadBitmapFile(const std::string& path, const std::string& displayName);
// Decodes a bitmap held in memory; throws EInvalidGraphic when it is none, or when its headers
// claim more than MaxPictureSide pixels a side, no pixels, more pixels than the file holds, or
// offsets outside it. Those are refused before any decoder allocates, so a picture costs no
// more than a small multiple of its decoded size. Memory that cannot be had throws
// std::bad_alloc.
TPicture DecodeBitmap(const std::vector<uint8_t>& bytes);
// The pixels of the picture a bitmap's headers claim, when DecodeBitmap would go on to decode
// it; 0 when it would refuse the file from its headers.
int64_t BitmapPixels(const std::vector<uint8_t>& bytes);

// What a set of pictures may cost: each picture no more pixels than its own bound, all of them
// together no more than the set's. A picture over either is refused from its headers, before
// any decoder allocates.
class TPictureBudget {
public:
    explicit TPictureBudget(int64_t pixels) : FLeft(pixels) {}
    // Decodes a bitmap of at most most pixels that fits in what is left, and takes its pixels
    // from what is left; throws as DecodeBitmap does, and EInvalidGraphic for a picture over
    // a bound.
    TPicture Decode(const std::vector<uint8_t>& bytes, int64_t most);
    int64_t Left() const { return FLeft; }

private:
    int64_t FLeft;
};
// Encodes a 24-bit bottom-up Windows bitmap; the same picture always gives the same bytes.
std::vector<uint8_t> EncodeBitmap(const TPicture& picture);
// Encodes a PNG (8-bit RGB, stored deflate blocks): for screenshots and contact sheets.
std::vector<uint8_t> EncodePng(const TPicture& picture);
// Encodes a PNG with an alpha channel (8-bit RGBA, stored deflate blocks), for pictures that
// must show what lies behind them, such as the application icons. alpha holds one opacity per
// pixel (0 clear, 255 opaque), row by row like Pixels; pixels it does not reach are opaque.
std::vector<uint8_t> EncodePngAlpha(const TPicture& picture, const std::vector<uint8_t>& alpha);
// Writes bytes to a file; returns false when it cannot.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
