// Bitmap headers that lie: pictures far larger than the game could use, pixels the file does
// not hold, sizes and offsets out of range. They are refused before SDL's decoder allocates
// anything, and a picture that is read costs SDL no more than a small multiple of its size.
#include "SdlAllocations.h"
#include "engine/Errors.h"
#include "engine/Picture.h"
#include "harness/PictureBombs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

void PutLE(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A bitmap file as its headers describe it; what is left unset follows from the rest.
struct TBitmap {
    int32_t Width = 3, Height = 2;
    uint32_t Bits = 24;
    uint32_t Compression = 0; // 0 plain, 1 run-length 8-bit, 2 run-length 4-bit, 3 masks
    uint32_t InfoSize = 40;
    uint32_t Colours = 0;       // palette entries declared (0: all the depth allows)
    int64_t Offset = -1;        // -1: right after the headers and the palette
    int64_t PixelRows = -1;     // -1: every row, plain pixels of zeros
    std::vector<uint8_t> Coded; // the pixel data of a run-length coded file

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> info;
        const bool core = InfoSize == 12;
        PutLE(info, InfoSize, 4);
        PutLE(info, uint32_t(Width), core ? 2 : 4);
        PutLE(info, uint32_t(Height), core ? 2 : 4);
        PutLE(info, 1, 2);
        PutLE(info, Bits, 2);
        if (!core) {
            PutLE(info, Compression, 4);
            PutLE(info, 0, 4);
            PutLE(info, 2835, 4);
            PutLE(info, 2835, 4);
            PutLE(info, Colours, 4);
            PutLE(info, 0, 4);
        }
        info.resize(std::min<size_t>(InfoSize, 124), 0);
        if (Compression == 3 && InfoSize == 40)
            for (uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu})
                PutLE(info, Bits == 32 ? mask << 8 : mask, 4);
        if (Bits <= 8) {
            const uint32_t entries = Colours ? Colours : 1u << Bits;
            for (uint32_t i = 0; i < entries; ++i)
                PutLE(info, i * 0x010203u, core ? 3 : 4);
        }
        std::vector<uint8_t> pixels = Coded;
        if (Compression == 0 || Compression == 3) {
            const int64_t rows = PixelRows >= 0 ? PixelRows : std::abs(int64_t(Height));
            const int64_t rowBytes = (int64_t(Width) * Bits + 31) / 32 * 4;
            pixels.assign(size_t(std::max<int64_t>(rows * rowBytes, 0)), 0x05);
        }
        const uint32_t offset = Offset >= 0 ? uint32_t(Offset) : uint32_t(14 + info.size());
        std::vector<uint8_t> b = {'B', 'M'};
        PutLE(b, uint32_t(14 + info.size() + pixels.size()), 4);
        PutLE(b, 0, 4);
        PutLE(b, offset, 4);
        b.insert(b.end(), info.begin(), info.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

// Run-length coded rows: each row of width pixels of colour 1, then the end of the bitmap.
std::vector<uint8_t> RunLengthRows(int width, int rows) {
    std::vector<uint8_t> coded;
    for (int r = 0; r < rows; ++r) {
        for (int left = width; left > 0; left -= 255) {
            coded.push_back(uint8_t(std::min(left, 255)));
            coded.push_back(0x11);
        }
        coded.insert(coded.end(), {0, 0});
    }
    coded.insert(coded.end(), {0, 1});
    return coded;
}

TBitmap RunLength8(int32_t width, int32_t height, std::vector<uint8_t> coded) {
    TBitmap b;
    b.Width = width;
    b.Height = height;
    b.Bits = 8;
    b.Compression = 1;
    b.Coded = std::move(coded);
    return b;
}

template <class F> TBitmap With(F change) {
    TBitmap b;
    change(b);
    return b;
}

TEST(BitmapHeaders, LyingHeadersAreRefusedBeforeTheDecoderAllocates) {
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    struct TCase {
        const char* What;
        TBitmap Bitmap;
        size_t Size = 0; // the file's length, when it matters
    } cases[] = {
        {"20000 x 20000 run-length coded in 1,080 bytes", RunLength8(20000, 20000, {0, 1}), 1080},
        {"16000 x 16000 in a 54-byte header", With([](TBitmap& b) {
             b.Width = b.Height = 16000;
             b.PixelRows = 0;
         }),
         54},
        {"4000 x 4000, no pixels", With([](TBitmap& b) {
             b.Width = b.Height = 4000;
             b.PixelRows = 0;
         })},
        {"one row short", With([](TBitmap& b) { b.PixelRows = 1; })},
        {"a height of -2^31", With([](TBitmap& b) {
             b.Height = Min;
             b.PixelRows = 1;
         })},
        {"4097 wide", RunLength8(4097, 1, RunLengthRows(4097, 1))},
        {"4097 high", RunLength8(1, 4097, RunLengthRows(1, 4097))},
        {"no width", With([](TBitmap& b) { b.Width = 0; })},
        {"no height", With([](TBitmap& b) { b.Height = 0; })},
        {"a negative width", With([](TBitmap& b) { b.Width = -3; })},
        {"pixels past the end of the file", With([](TBitmap& b) { b.Offset = 1 << 20; })},
        {"pixels inside the headers", With([](TBitmap& b) { b.Offset = 20; })},
        {"a palette larger than 8 bits allow", With([](TBitmap& b) {
             b.Bits = 8;
             b.Colours = 257;
         })},
        {"an info header of 2 GB", With([](TBitmap& b) { b.InfoSize = 0x7FFFFFF0; })},
        {"run-length coding from the top down", RunLength8(2, -2, RunLengthRows(2, 2))},
        {"run-length coding of 24 bits", With([](TBitmap& b) {
             b.Compression = 1;
             b.Coded = {0, 1};
         })},
        {"a JPEG inside", With([](TBitmap& b) {
             b.Compression = 4;
             b.Coded = {0xFF, 0xD8, 0xFF, 0xD9};
         })},
        {"a depth of 7 bits", With([](TBitmap& b) { b.Bits = 7; })},
    };
    TSdlAllocations sdl;
    for (const TCase& c : cases) {
        const std::vector<uint8_t> bytes = c.Bitmap.Bytes();
        if (c.Size) {
            ASSERT_EQ(bytes.size(), c.Size) << c.What;
        }
        sdl.Restart();
        const int64_t calls = sdl.Calls();
        try {
            DecodeBitmap(bytes);
            ADD_FAILURE() << "accepted " << c.What;
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Bitmap image is not valid") << c.What;
        }
        EXPECT_EQ(sdl.Calls(), calls) << c.What << ": SDL allocated up to " << sdl.Peak();
    }
}

TEST(BitmapHeaders, TruePicturesCostSdlASmallMultipleOfTheirSize) {
    struct TCase {
        const char* What;
        TBitmap Bitmap;
        int Width, Height;
    } cases[] = {
        {"24 bits", TBitmap{}, 3, 2},
        {"24 bits, top down", With([](TBitmap& b) { b.Height = -2; }), 3, 2},
        {"32 bits", With([](TBitmap& b) { b.Bits = 32; }), 3, 2},
        {"16 bits with colour masks", With([](TBitmap& b) {
             b.Bits = 16;
             b.Compression = 3;
         }),
         3, 2},
        {"8 bits with 16 colours", With([](TBitmap& b) {
             b.Bits = 8;
             b.Colours = 16;
         }),
         3, 2},
        {"1 bit", With([](TBitmap& b) { b.Bits = 1; }), 3, 2},
        {"the old 12-byte header", With([](TBitmap& b) {
             b.InfoSize = 12;
             b.Bits = 8;
         }),
         3, 2},
        {"4096 wide, run-length coded", RunLength8(4096, 1, RunLengthRows(4096, 1)), 4096, 1},
        {"4096 high, run-length coded", RunLength8(1, 4096, RunLengthRows(1, 4096)), 1, 4096},
        {"run-length coded in 4 bits", With([](TBitmap& b) {
             b.Bits = 4;
             b.Compression = 2;
             b.Coded = RunLengthRows(3, 2);
         }),
         3, 2},
    };
    TSdlAllocations sdl;
    for (const TCase& c : cases) {
        sdl.Restart();
        TPicture picture;
        try {
            picture = DecodeBitmap(c.Bitmap.Bytes());
        } catch (const EInvalidGraphic&) {
            ADD_FAILURE() << "refused " << c.What;
            continue;
        }
        EXPECT_EQ(picture.Width, c.Width) << c.What;
        EXPECT_EQ(picture.Height, c.Height) << c.What;
        // SDL's surfaces, its palette and its own bookkeeping: a few kilobytes at most beyond
        // three copies of the picture at 32 bits a pixel.
        const int64_t decoded = int64_t(c.Width) * c.Height * 4;
        EXPECT_LE(sdl.Peak(), 3 * decoded + 16384) << c.What;
    }
}

// A set of pictures within a budget: each picture within its own bound, all within the set's.
// What is over either is refused from its headers, before SDL allocates anything.
TEST(PictureBudget, PicturesOverTheirBoundOrWhatIsLeftAreRefusedBeforeTheDecoderAllocates) {
    TPictureBudget budget(1000);
    TSdlAllocations sdl;
    struct TCase {
        const char* What;
        int Width, Height;
        int64_t Most;
        bool Decoded;
        int64_t Left; // of the budget afterwards
    } cases[] = {
        {"over its own bound", 20, 11, 219, false, 1000},
        {"at its own bound", 20, 11, 220, true, 780},
        {"a bomb far over both", 4096, 4096, 219, false, 780},
        {"within its bound, over what is left", 40, 20, 2000, false, 780},
        {"all that is left", 39, 20, 2000, true, 0},
        {"one pixel when nothing is left", 1, 1, 2000, false, 0},
    };
    for (const TCase& c : cases) {
        const int64_t calls = sdl.Calls();
        try {
            TPicture picture = budget.Decode(PictureBomb(c.Width, c.Height), c.Most);
            EXPECT_TRUE(c.Decoded) << c.What;
            EXPECT_EQ(picture.Width, c.Width) << c.What;
        } catch (const EInvalidGraphic& e) {
            EXPECT_FALSE(c.Decoded) << c.What;
            EXPECT_STREQ(e.what(), "Bitmap image is not valid") << c.What;
            EXPECT_EQ(sdl.Calls(), calls) << c.What << ": SDL allocated";
        }
        EXPECT_EQ(budget.Left(), c.Left) << c.What;
    }
}

// SDL's decoder out of memory is an allocation failure, not a bad file.
TEST(PictureBudget, MemoryRunningOutWhileDecodingIsAnAllocationFailure) {
    TSdlAllocations sdl;
    sdl.FailFrom = 64 << 10;
    EXPECT_THROW(DecodeBitmap(PictureBomb(512, 512)), std::bad_alloc);
    sdl.FailFrom = SIZE_MAX;
    EXPECT_EQ(DecodeBitmap(PictureBomb(512, 512)).Pixels.size(), 512u * 512u);
}

} // namespace
