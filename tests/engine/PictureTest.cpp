// Tests of 24-bit pictures: pasting, bitmap reading and writing, the PNG writer, file errors.
#include "engine/Picture.h"
#include "PngReader.h"
#include "engine/Errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A picture whose every pixel differs from its neighbours, so a swapped row, column or
// channel shows.
TPicture Pattern(int w, int h) {
    TPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = RGB(uint8_t(x * 37 + y * 11 + 1), uint8_t(y * 53 + 7), uint8_t(x * 5 + y));
    return p;
}

uint32_t LE32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
void PutLE(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// A bitmap file header and BITMAPINFOHEADER for a hand-built file of another depth.
std::vector<uint8_t> BitmapHeader(int w, int h, int bits, uint32_t paletteSize,
                                  uint32_t imageBytes) {
    std::vector<uint8_t> b = {'B', 'M'};
    uint32_t offset = 14 + 40 + paletteSize * 4;
    PutLE(b, offset + imageBytes, 4);
    PutLE(b, 0, 4);
    PutLE(b, offset, 4);
    PutLE(b, 40, 4);
    PutLE(b, uint32_t(w), 4);
    PutLE(b, uint32_t(h), 4);
    PutLE(b, 1, 2);
    PutLE(b, uint32_t(bits), 2);
    PutLE(b, 0, 4);
    PutLE(b, imageBytes, 4);
    PutLE(b, 2835, 4);
    PutLE(b, 2835, 4);
    PutLE(b, paletteSize, 4);
    PutLE(b, 0, 4);
    return b;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = fs::temp_directory_path() /
               ("bouncero-picture-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(FDir);
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }
    fs::path FDir;
};

TEST(PictureTest, PasteCopiesAndClipsAtEveryEdge) {
    struct TCase {
        int X, Y;
    };
    const TCase cases[] = {{0, 0}, {2, 1}, {-2, -1}, {4, 3}, {-3, 2}, {5, 5}, {-10, 0}};
    TPicture src = Pattern(3, 2);
    for (const TCase& c : cases) {
        TPicture dst(5, 4, RGB(9, 9, 9));
        dst.Paste(src, c.X, c.Y);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                int sx = x - c.X, sy = y - c.Y;
                TRGB want = src.Inside(sx, sy) ? src.At(sx, sy) : RGB(9, 9, 9);
                EXPECT_EQ(dst.At(x, y), want)
                    << "paste at " << c.X << "," << c.Y << " pixel " << x << "," << y;
            }
    }
}

TEST(PictureTest, BitmapRoundTripKeepsEveryPixelForAnyWidth) {
    // Widths 1 to 5 need every padding length 0..3 of a row; tall and wide shapes catch
    // swapped dimensions and rows written top-down.
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 3},  {3, 2},  {4, 1},
                                         {5, 7}, {17, 9}, {1, 30}, {64, 2}};
    for (auto [w, h] : sizes) {
        TPicture p = Pattern(w, h);
        TPicture back = DecodeBitmap(EncodeBitmap(p));
        ASSERT_EQ(back.Width, w);
        ASSERT_EQ(back.Height, h);
        EXPECT_EQ(back.Pixels, p.Pixels) << w << " x " << h;
    }
}

TEST(PictureTest, BitmapBytesFollowTheFileLayout) {
    TPicture p = Pattern(3, 2);
    std::vector<uint8_t> b = EncodeBitmap(p);
    const size_t rowBytes = 12; // 9 bytes of colour, 3 of padding
    ASSERT_EQ(b.size(), 54 + rowBytes * 2);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(LE32(b, 2), b.size());
    EXPECT_EQ(LE32(b, 10), 54u);
    EXPECT_EQ(LE32(b, 14), 40u);
    EXPECT_EQ(LE32(b, 18), 3u);
    EXPECT_EQ(LE32(b, 22), 2u); // positive height: bottom-up
    EXPECT_EQ(b[28], 24);
    EXPECT_EQ(LE32(b, 30), 0u);
    // First stored row is the picture's bottom row, blue first.
    TRGB bottomLeft = p.At(0, 1);
    EXPECT_EQ(b[54], BlueOf(bottomLeft));
    EXPECT_EQ(b[55], GreenOf(bottomLeft));
    EXPECT_EQ(b[56], RedOf(bottomLeft));
    for (size_t pad = 54 + 9; pad < 54 + rowBytes; ++pad)
        EXPECT_EQ(b[pad], 0) << "padding byte " << pad;
    EXPECT_EQ(EncodeBitmap(p), b);
}

TEST(PictureTest, DecodeReadsPalettedAndThirtyTwoBitBitmaps) {
    // 8-bit, 2 x 2, palette of three colours; rows padded to 4 bytes, bottom-up.
    std::vector<uint8_t> b8 = BitmapHeader(2, 2, 8, 3, 8);
    const TRGB palette[] = {RGB(10, 20, 30), RGB(200, 100, 50), RGB(0, 128, 128)};
    for (TRGB c : palette) {
        b8.push_back(BlueOf(c));
        b8.push_back(GreenOf(c));
        b8.push_back(RedOf(c));
        b8.push_back(0);
    }
    const uint8_t rows8[] = {2, 1, 0, 0, /* top row: */ 0, 2, 0, 0};
    b8.insert(b8.end(), std::begin(rows8), std::end(rows8));
    TPicture p8 = DecodeBitmap(b8);
    ASSERT_EQ(p8.Width, 2);
    ASSERT_EQ(p8.Height, 2);
    EXPECT_EQ(p8.At(0, 0), palette[0]);
    EXPECT_EQ(p8.At(1, 0), palette[2]);
    EXPECT_EQ(p8.At(0, 1), palette[2]);
    EXPECT_EQ(p8.At(1, 1), palette[1]);

    // 32-bit, 2 x 1: BGRX words.
    std::vector<uint8_t> b32 = BitmapHeader(2, 1, 32, 0, 8);
    const uint8_t row32[] = {3, 2, 1, 0, 255, 254, 253, 0};
    b32.insert(b32.end(), std::begin(row32), std::end(row32));
    TPicture p32 = DecodeBitmap(b32);
    ASSERT_EQ(p32.Width, 2);
    EXPECT_EQ(p32.At(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(p32.At(1, 0), RGB(253, 254, 255));
}

TEST(PictureTest, InvalidBytesAreRejectedWithTheBitmapText) {
    std::vector<uint8_t> good = EncodeBitmap(Pattern(4, 4));
    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] = 'P';
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
    const std::vector<uint8_t> cases[] = {{},
                                          {'B'},
                                          {'B', 'M'},
                                          {'h', 'e', 'l', 'l', 'o'},
                                          wrongMagic,
                                          truncated,
                                          EncodePng(Pattern(4, 4))};
    for (const auto& bytes : cases) {
        try {
            DecodeBitmap(bytes);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Bitmap image is not valid");
        }
    }
}

TEST_F(PictureFiles, LoadReadsAFileAndNamesAMissingOneByItsDisplayName) {
    TPicture p = Pattern(7, 3);
    fs::path file = FDir / "Tile.bmp";
    ASSERT_TRUE(WriteBytes(file.string(), EncodeBitmap(p)));
    EXPECT_EQ(LoadBitmapFile(file.string(), "Tile.bmp").Pixels, p.Pixels);

    const std::string missing[] = {(FDir / "Nope.bmp").string(), (FDir / "no" / "x.bmp").string(),
                                   FDir.string()};
    for (const std::string& path : missing) {
        try {
            LoadBitmapFile(path, "Pictures\\Player\\Player1.bmp");
            ADD_FAILURE() << "opened " << path;
        } catch (const EFOpenError& e) {
            EXPECT_STREQ(e.what(), "Cannot open file Pictures\\Player\\Player1.bmp");
        }
    }

    ASSERT_TRUE(WriteBytes((FDir / "Bad.bmp").string(), {'n', 'o', 't', ' ', 'b', 'm', 'p'}));
    EXPECT_THROW(LoadBitmapFile((FDir / "Bad.bmp").string(), "Bad.bmp"), EInvalidGraphic);
}

TEST_F(PictureFiles, WriteBytesReportsAFolderThatIsMissing) {
    EXPECT_FALSE(WriteBytes((FDir / "missing" / "a.bin").string(), {1, 2, 3}));
    EXPECT_TRUE(WriteBytes((FDir / "a.bin").string(), {1, 2, 3}));
    EXPECT_EQ(fs::file_size(FDir / "a.bin"), 3u);
}

// Reads back our own PNG (every chunk, CRC, block and sum checked by the reader) and its rows.
TEST(PictureTest, PngHoldsCheckedChunksAndTheRowsUnfiltered) {
    // 150 x 200 gives 90200 bytes of rows: more than one stored block.
    const std::pair<int, int> sizes[] = {{1, 1}, {5, 3}, {150, 200}};
    for (auto [w, h] : sizes) {
        TPicture p = Pattern(w, h);
        const png_test::TDecoded d = png_test::ReadStoredPng(EncodePng(p));
        EXPECT_EQ(d.Width, uint32_t(w));
        EXPECT_EQ(d.Height, uint32_t(h));
        EXPECT_EQ(d.Depth, 8);
        EXPECT_EQ(d.ColourType, 2);
        const std::vector<uint8_t>& raw = d.Rows;
        ASSERT_EQ(raw.size(), size_t(h) * (size_t(w) * 3 + 1));
        for (int y = 0; y < h; ++y) {
            size_t row = size_t(y) * (size_t(w) * 3 + 1);
            ASSERT_EQ(raw[row], 0) << "filter byte of row " << y;
            for (int x = 0; x < w; ++x) {
                TRGB c = RGB(raw[row + 1 + 3 * x], raw[row + 2 + 3 * x], raw[row + 3 + 3 * x]);
                ASSERT_EQ(c, p.At(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(PictureFiles, PngIsReadByImageMagickWhenPresent) {
    if (std::system("identify -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    fs::path file = FDir / "sheet.png";
    ASSERT_TRUE(WriteBytes(file.string(), EncodePng(Pattern(13, 6))));
    std::string command = "identify -format '%w %h' '" + file.string() + "' > '" +
                          (FDir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::FILE* f = std::fopen((FDir / "out.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char text[64] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(text, n), "13 6");
}

} // namespace
