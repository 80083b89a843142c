// Tests of the picture files the generator writes: every file the game loads is there, is a
// bitmap that reads back the same, holds at least one frame, and comes out byte for byte the
// same each time.
#include "art/Art.h"
#include "engine/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class Generator : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Files = new std::vector<TArtFile>(Art::PictureFiles()); }
    static void TearDownTestSuite() {
        delete Files;
        Files = nullptr;
    }
    static const TArtFile* Find(const std::string& path) {
        for (const TArtFile& f : *Files)
            if (f.Path == path)
                return &f;
        return nullptr;
    }
    static std::vector<TArtFile>* Files;
};
std::vector<TArtFile>* Generator::Files = nullptr;

// The files the game opens at start-up, with the smallest picture that holds one frame.
struct TLoaded {
    std::string Path;
    int MinWidth, MinHeight;
};

std::vector<TLoaded> LoadedFiles() {
    std::vector<TLoaded> files;
    for (int n = 1; n <= 5; ++n)
        files.push_back({"Pictures/Player/Player" + std::to_string(n) + ".bmp", 4, 1});
    files.push_back({"Pictures/Boss/Boss1.bmp", 6, 1});
    files.push_back({"Pictures/Ball/Ball1.bmp", 1, 1});
    for (int n = 1; n <= 10; ++n)
        files.push_back({"Pictures/Block/Block" + std::to_string(n) + ".bmp", 1, 1});
    files.push_back({"Pictures/Bomb/Bomb1.bmp", 80, 64});
    files.push_back({"Pictures/Bomb/Bomb2.bmp", 64, 64});
    files.push_back({"Pictures/Bomb/Bomb3.bmp", 64, 44});
    for (int n = 4; n <= 6; ++n)
        files.push_back({"Pictures/Bomb/Bomb" + std::to_string(n) + ".bmp", 4, 1});
    files.push_back({"Pictures/Info/StartLogo.BMP", 1, 1});
    files.push_back({"Pictures/Info/HelpPanel.BMP", 1, 1});
    files.push_back({"Pictures/Info/GameOver.BMP", 1, 1});
    files.push_back({"Pictures/Border/InfoField/Panel001.BMP", 1, 1});
    return files;
}

TEST_F(Generator, EveryFileTheGameLoadsIsThereOnceWithAFrame) {
    const std::vector<TLoaded> loaded = LoadedFiles();
    for (const TLoaded& l : loaded) {
        SCOPED_TRACE(l.Path);
        EXPECT_EQ(std::count_if(Files->begin(), Files->end(),
                                [&](const TArtFile& f) { return f.Path == l.Path; }),
                  1);
        const TArtFile* f = Find(l.Path);
        if (!f)
            continue;
        EXPECT_GE(f->Picture.Width, l.MinWidth);
        EXPECT_GE(f->Picture.Height, l.MinHeight);
    }
    // Paths are relative, with "/" separators only.
    for (const TArtFile& f : *Files) {
        EXPECT_EQ(f.Path.find('\\'), std::string::npos) << f.Path;
        EXPECT_NE(f.Path.front(), '/') << f.Path;
        EXPECT_EQ(f.Path.rfind("Pictures/", 0), 0u) << f.Path;
    }
}

TEST_F(Generator, EveryFileReadsBackAsTheSameBitmap) {
    ASSERT_FALSE(Files->empty());
    for (const TArtFile& f : *Files) {
        SCOPED_TRACE(f.Path);
        ASSERT_FALSE(f.Picture.Empty());
        ASSERT_EQ(f.Picture.Pixels.size(), size_t(f.Picture.Width) * size_t(f.Picture.Height));
        const std::vector<uint8_t> bytes = EncodeBitmap(f.Picture);
        const TPicture back = DecodeBitmap(bytes);
        EXPECT_EQ(back.Width, f.Picture.Width);
        EXPECT_EQ(back.Height, f.Picture.Height);
        EXPECT_TRUE(back.Pixels == f.Picture.Pixels);
        // Nothing above 24 bits: the top byte of every colour is clear.
        EXPECT_TRUE(std::all_of(f.Picture.Pixels.begin(), f.Picture.Pixels.end(),
                                [](TRGB c) { return (c >> 24) == 0; }));
    }
}

TEST_F(Generator, TheSameBytesComeOutEveryTime) {
    const std::vector<TArtFile> again = Art::PictureFiles();
    ASSERT_EQ(again.size(), Files->size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].Path, (*Files)[i].Path);
        EXPECT_TRUE(EncodeBitmap(again[i].Picture) == EncodeBitmap((*Files)[i].Picture))
            << again[i].Path;
    }
}

} // namespace
