// Fuzz target: the bitmap loader, with what it promises: a picture of at most 4096 pixels a
// side, of the size its headers claim (what the pictures' budget counts), that encodes and
// decodes to itself, and no more memory taken by SDL's decoder than a small multiple of the
// picture's size (none at all for a file whose headers claim a picture the game could not use).
#include "FuzzTarget.h"

#include "engine/Errors.h"
#include "engine/Picture.h"

#include <SDL.h>

#include <algorithm>
#include <malloc.h>
#include <vector>

namespace {

// The bytes SDL holds through its allocation functions, and their peak.
int64_t Now = 0, Peak = 0;
SDL_malloc_func RealMalloc;
SDL_calloc_func RealCalloc;
SDL_realloc_func RealRealloc;
SDL_free_func RealFree;

void Add(void* p) {
    if (p) {
        Now += int64_t(malloc_usable_size(p));
        Peak = std::max(Peak, Now);
    }
}
void Remove(void* p) {
    if (p)
        Now -= int64_t(malloc_usable_size(p));
}

void CountAllocations() {
    static bool counting = false;
    if (counting)
        return;
    counting = true;
    SDL_GetMemoryFunctions(&RealMalloc, &RealCalloc, &RealRealloc, &RealFree);
    SDL_SetMemoryFunctions(
        [](size_t n) {
            void* p = RealMalloc(n);
            Add(p);
            return p;
        },
        [](size_t n, size_t size) {
            void* p = RealCalloc(n, size);
            Add(p);
            return p;
        },
        [](void* p, size_t n) {
            Remove(p);
            void* q = RealRealloc(p, n);
            Add(q ? q : p);
            return q;
        },
        [](void* p) {
            Remove(p);
            RealFree(p);
        });
}

// The pixels a file's headers claim, or -1 when they claim no picture the game could use
// (no size, or more than 4096 a side).
int64_t ClaimedPixels(const uint8_t* data, size_t size) {
    auto le = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | data[at + size_t(i)];
        return v;
    };
    if (size < 26)
        return -1;
    const bool core = le(14, 4) == 12;
    const int64_t width = core ? int64_t(le(18, 2)) : int64_t(int32_t(le(18, 4)));
    int64_t height = core ? int64_t(le(20, 2)) : int64_t(int32_t(le(22, 4)));
    height = height < 0 ? -height : height;
    if (width < 1 || width > MaxPictureSide || height < 1 || height > MaxPictureSide)
        return -1;
    return width * height;
}

// What decoding a file may cost SDL at most: three copies of the picture its headers claim at
// 32 bits a pixel, and its own bookkeeping.
int64_t Allowance(int64_t pixels) {
    return 3 * pixels * 4 + 65536;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CountAllocations();
    Now = Peak = 0;
    const int64_t claimed = ClaimedPixels(data, size);
    TPicture picture;
    try {
        picture = DecodeBitmap(std::vector<uint8_t>(data, data + size));
    } catch (const EInvalidGraphic&) {
        // Refused by the header check before SDL sees it, or by SDL on the pixels of a picture
        // whose size is within bounds.
        Check(claimed >= 0 ? Peak <= Allowance(claimed) : Peak == 0,
              "a refused file costs the decoder no more than the picture it claims");
        return 0;
    }
    const int64_t decoded = int64_t(picture.Width) * picture.Height * 4;
    // What the pictures' budget counts is what the decoder makes.
    Check(BitmapPixels(std::vector<uint8_t>(data, data + size)) * 4 == decoded,
          "the headers claim the pixels decoded");
    Check(picture.Width >= 1 && picture.Width <= MaxPictureSide, "width 1 to 4096");
    Check(picture.Height >= 1 && picture.Height <= MaxPictureSide, "height 1 to 4096");
    Check(int64_t(picture.Pixels.size()) * 4 == decoded, "every pixel");
    Check(Peak <= Allowance(decoded / 4), "at most a small multiple of the picture's size");
    if (decoded <= 4 * 256 * 256)
        Check(DecodeBitmap(EncodeBitmap(picture)).Pixels == picture.Pixels,
              "the picture encodes and decodes to itself");
    return 0;
}
