// 24-bit pictures in memory: pasting, reading Windows bitmaps, writing bitmaps and PNG files
// (with or without an alpha channel).
#include "engine/Picture.h"

#include "engine/Errors.h"
#include "engine/FileSystem.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

TPicture::TPicture(int width, int height, TRGB fill)
    : Width(width > 0 ? width : 0), Height(height > 0 ? height : 0),
      Pixels(size_t(Width) * size_t(Height), fill) {}

void TPicture::Paste(const TPicture& src, int x, int y) {
    for (int sy = 0; sy < src.Height; ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= Height)
            continue;
        for (int sx = 0; sx < src.Width; ++sx) {
            int tx = x + sx;
            if (tx >= 0 && tx < Width)
                At(tx, ty) = src.At(sx, sy);
        }
    }
}

TPicture LoadBitmapFile(const std::string& path, const std::string& displayName) {
    // Read as the game reads every file: never waiting, a regular file only, and no longer
    // than the largest picture; whatever stops the read is a file we cannot open.
    std::vector<uint8_t> bytes;
    try {
        bytes = TFileSystem().ReadFile(path);
    } catch (const EInOutError&) {
        throw EFOpenError(FormatText("Cannot open file %s", displayName));
    }
    return DecodeBitmap(bytes);
}

namespace {

uint32_t LE16(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}

uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
    return LE16(b, at) | LE16(b, at + 2) << 16;
}

} // namespace

// Read before any decoder sees a file, so that no header can make a decoder allocate more than
// the picture it describes (at most MaxPictureSide pixels a side), or run into numbers it
// cannot handle (a height of -2^31).
int64_t BitmapPixels(const std::vector<uint8_t>& b) {
    if (b.size() < 14 + 12 || b[0] != 'B' || b[1] != 'M')
        return 0;
    const uint64_t fileSize = b.size();
    const uint64_t offset = LE32(b, 10);
    const uint32_t infoSize = LE32(b, 14);
    static const uint32_t InfoSizes[] = {12, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(InfoSizes), std::end(InfoSizes), infoSize) == std::end(InfoSizes) ||
        14 + uint64_t(infoSize) > fileSize)
        return 0;
    int64_t width, height;
    uint32_t bits, compression = 0, colours = 0;
    if (infoSize == 12) { // the old core header: unsigned 16-bit sizes, 3-byte palette entries
        width = LE16(b, 18);
        height = LE16(b, 20);
        bits = LE16(b, 24);
    } else {
        width = int32_t(LE32(b, 18));
        height = int32_t(LE32(b, 22));
        bits = LE16(b, 28);
        compression = LE32(b, 30);
        colours = LE32(b, 46);
    }
    const bool topDown = height < 0;
    if (topDown)
        height = -height; // in 64 bits: -2^31 is 2^31, and too high
    if (width < 1 || width > MaxPictureSide || height < 1 || height > MaxPictureSide)
        return 0;
    // The depths and codings every bitmap reader knows; run-length coding goes bottom-up only.
    enum { Plain = 0, RunLength8 = 1, RunLength4 = 2, BitFields = 3 };
    const bool known = (compression == Plain && (bits == 1 || bits == 4 || bits == 8 ||
                                                 bits == 16 || bits == 24 || bits == 32)) ||
                       (compression == RunLength8 && bits == 8 && !topDown) ||
                       (compression == RunLength4 && bits == 4 && !topDown) ||
                       (compression == BitFields && (bits == 16 || bits == 32));
    if (!known)
        return 0;
    // What comes before the pixels: the headers, the colour masks a 40-byte header leaves
    // out, and the palette of a picture of up to 8 bits.
    uint64_t headers = 14 + uint64_t(infoSize);
    if (compression == BitFields && infoSize == 40)
        headers += 12;
    if (bits <= 8) {
        const uint64_t most = uint64_t(1) << bits;
        if (colours > most)
            return 0;
        headers += (colours == 0 ? most : colours) * (infoSize == 12 ? 3 : 4);
    }
    if (headers > fileSize || offset < 14 + uint64_t(infoSize) || offset > fileSize)
        return 0;
    // Uncoded pixels are all there: rows of whole 32-bit words.
    if (compression == Plain || compression == BitFields) {
        const uint64_t rowBytes = (uint64_t(width) * bits + 31) / 32 * 4;
        if (rowBytes * uint64_t(height) > fileSize - offset)
            return 0;
    }
    return width * height;
}

namespace {
// SDL's decoder failed: out of memory, or the file is no bitmap it can read.
[[noreturn]] void RaiseDecodeFailure() {
    if (std::strcmp(SDL_GetError(), "Out of memory") == 0)
        throw std::bad_alloc();
    throw EInvalidGraphic(InvalidBitmapText);
}
} // namespace

TPicture DecodeBitmap(const std::vector<uint8_t>& bytes) {
    if (BitmapPixels(bytes) == 0)
        throw EInvalidGraphic(InvalidBitmapText);
    SDL_ClearError();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw)
        RaiseDecodeFailure();
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded)
        RaiseDecodeFailure();
    // Whatever depth the file has, read it back as 0x00RRGGBB words.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (!rgb)
        RaiseDecodeFailure();
    // The picture's own pixels: should they not be had, SDL's go all the same.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> held(rgb, SDL_FreeSurface);
    TPicture picture(rgb->w, rgb->h);
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(rgb->pixels) + size_t(y) * size_t(rgb->pitch));
        for (int x = 0; x < rgb->w; ++x)
            picture.At(x, y) = row[x] & 0x00FFFFFFu;
    }
    SDL_UnlockSurface(rgb);
    return picture;
}

TPicture TPictureBudget::Decode(const std::vector<uint8_t>& bytes, int64_t most) {
    const int64_t pixels = BitmapPixels(bytes);
    if (pixels > most || pixels > FLeft)
        throw EInvalidGraphic(InvalidBitmapText);
    TPicture picture = DecodeBitmap(bytes);
    FLeft -= pixels;
    return picture;
}

namespace {

void PutLE16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void PutLE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// The CRC-32 of PNG chunks (polynomial 0xEDB88320), table built once.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> Table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = Table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// The Adler-32 checksum that closes a zlib stream.
uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

// One PNG chunk: length, type, data and the CRC over type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    PutBE32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBE32(out, Crc32(out.data() + start, out.size() - start));
}

} // namespace

std::vector<uint8_t> EncodeBitmap(const TPicture& picture) {
    const uint32_t w = uint32_t(picture.Width), h = uint32_t(picture.Height);
    const uint32_t rowBytes = (w * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * h;
    const uint32_t headerBytes = 14 + 40;
    std::vector<uint8_t> out;
    out.reserve(headerBytes + imageBytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    PutLE32(out, headerBytes + imageBytes);
    PutLE32(out, 0);
    PutLE32(out, headerBytes);
    // BITMAPINFOHEADER: 24 bits, no compression, 72 dots per inch.
    PutLE32(out, 40);
    PutLE32(out, w);
    PutLE32(out, h);
    PutLE16(out, 1);
    PutLE16(out, 24);
    PutLE32(out, 0);
    PutLE32(out, imageBytes);
    PutLE32(out, 2835);
    PutLE32(out, 2835);
    PutLE32(out, 0);
    PutLE32(out, 0);
    // Rows bottom-up, blue-green-red, each padded with zeros to four bytes.
    for (int y = picture.Height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width; ++x) {
            TRGB c = picture.At(x, y);
            out.push_back(BlueOf(c));
            out.push_back(GreenOf(c));
            out.push_back(RedOf(c));
        }
        for (uint32_t pad = w * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

namespace {

// A PNG of 8-bit samples: the header for the colour type, then the rows (each starting with
// filter type 0, none) in one zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> PngFile(uint32_t w, uint32_t h, uint8_t colourType,
                             const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<uint8_t> header;
    PutBE32(header, w);
    PutBE32(header, h);
    header.push_back(8); // bits per sample
    header.push_back(colourType);
    header.push_back(0); // deflate
    header.push_back(0); // adaptive filtering
    header.push_back(0); // no interlace
    PutChunk(out, "IHDR", header);

    std::vector<uint8_t> zlib = {0x78, 0x01};
    size_t pos = 0;
    do {
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        zlib.push_back(last ? 1 : 0);
        PutLE16(zlib, uint32_t(len));
        PutLE16(zlib, uint32_t(~len & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
        pos += len;
    } while (pos < raw.size());
    PutBE32(zlib, Adler32(raw));
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace

std::vector<uint8_t> EncodePng(const TPicture& picture) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(picture.Height) * (size_t(picture.Width) * 3 + 1));
    for (int y = 0; y < picture.Height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < picture.Width; ++x) {
            TRGB c = picture.At(x, y);
            raw.push_back(RedOf(c));
            raw.push_back(GreenOf(c));
            raw.push_back(BlueOf(c));
        }
    }
    return PngFile(uint32_t(picture.Width), uint32_t(picture.Height), 2, raw); // truecolour
}

std::vector<uint8_t> EncodePngAlpha(const TPicture& picture, const std::vector<uint8_t>& alpha) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(picture.Height) * (size_t(picture.Width) * 4 + 1));
    for (int y = 0; y < picture.Height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < picture.Width; ++x) {
            const size_t i = size_t(y) * size_t(picture.Width) + size_t(x);
            TRGB c = picture.Pixels[i];
            raw.push_back(RedOf(c));
            raw.push_back(GreenOf(c));
            raw.push_back(BlueOf(c));
            raw.push_back(i < alpha.size() ? alpha[i] : 255);
        }
    }
    // Truecolour with alpha.
    return PngFile(uint32_t(picture.Width), uint32_t(picture.Height), 6, raw);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}
