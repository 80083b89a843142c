// Reads back the PNG files our encoder writes (stored deflate blocks), checking every part of
// the format on the way: for the tests of the encoder and of the pictures written with it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace png_test {

inline uint32_t BE32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
           uint32_t(b[at + 3]);
}

inline uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

struct TDecoded {
    uint32_t Width = 0, Height = 0;
    int Depth = 0, ColourType = 0, Interlace = -1;
    std::vector<uint8_t> Rows; // as stored: each row its filter byte, then its samples
};

// Reads a PNG whose image data is a zlib stream of stored deflate blocks, checking the
// signature, the chunks' order and CRCs, the zlib header and the Adler-32 sum; each fault found
// is reported as a test failure.
inline TDecoded ReadStoredPng(const std::vector<uint8_t>& png) {
    TDecoded d;
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return d;
    }
    std::vector<std::string> types;
    std::vector<uint8_t> idat;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t len = BE32(png, at);
        const std::string type(png.begin() + long(at + 4), png.begin() + long(at + 8));
        if (at + 12 + len > png.size()) {
            ADD_FAILURE() << type << " runs past the end";
            return d;
        }
        EXPECT_EQ(BE32(png, at + 8 + len), Crc(png.data() + at + 4, len + 4)) << type;
        if (type == "IHDR" && len == 13) {
            d.Width = BE32(png, at + 8);
            d.Height = BE32(png, at + 12);
            d.Depth = png[at + 16];
            d.ColourType = png[at + 17];
            EXPECT_EQ(png[at + 18], 0) << "compression";
            EXPECT_EQ(png[at + 19], 0) << "filter method";
            d.Interlace = png[at + 20];
        }
        if (type == "IDAT")
            idat.insert(idat.end(), png.begin() + long(at + 8), png.begin() + long(at + 8 + len));
        types.push_back(type);
        at += 12 + len;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    if (types.size() < 3 || types.front() != "IHDR" || types.back() != "IEND") {
        ADD_FAILURE() << "chunks not IHDR ... IEND";
        return d;
    }
    if (idat.size() < 6) {
        ADD_FAILURE() << "image data too short";
        return d;
    }
    EXPECT_EQ(idat[0] & 0x0F, 8) << "deflate";
    EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0) << "zlib header check";
    size_t pos = 2;
    for (bool last = false; !last;) {
        if (pos + 5 > idat.size()) {
            ADD_FAILURE() << "deflate blocks cut short";
            return d;
        }
        last = idat[pos] & 1;
        EXPECT_EQ(idat[pos] >> 1, 0) << "only stored blocks";
        const uint32_t len = idat[pos + 1] | idat[pos + 2] << 8;
        const uint32_t nlen = idat[pos + 3] | idat[pos + 4] << 8;
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        if (pos + 5 + len > idat.size()) {
            ADD_FAILURE() << "stored block runs past the end";
            return d;
        }
        d.Rows.insert(d.Rows.end(), idat.begin() + long(pos + 5),
                      idat.begin() + long(pos + 5 + len));
        pos += 5 + len;
    }
    uint32_t a = 1, b = 0;
    for (uint8_t v : d.Rows) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(pos + 4, idat.size());
    if (pos + 4 <= idat.size()) {
        EXPECT_EQ(BE32(idat, pos), (b << 16) | a) << "Adler-32";
    }
    return d;
}

} // namespace png_test
