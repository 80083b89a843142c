// Whole-file reads, text lines, and the atomic write that never leaves a file half written.
#include "engine/FileSystem.h"
#include "engine/Errors.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(TextReader, LinesEndAtLfOrCrLfAndPastTheEndAreEmpty) {
    TTextReader reader(Bytes("12\r\n 7\nlast"));
    EXPECT_EQ(reader.ReadLine(), "12");
    EXPECT_EQ(reader.ReadLine(), " 7");
    EXPECT_EQ(reader.ReadLine(), "last");
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.ReadLine(), "");
}

TEST(CrLfLines, EveryLineEndsWithCrLf) {
    EXPECT_EQ(CrLfLines({"2", " 4"}), Bytes("2\r\n 4\r\n"));
}

struct AtomicWrite : ::testing::Test {
    TTempDir Dir;
    TFaultyFileSystem Files;
    void SetUp() override {
        Files.CurrentDirectory = Dir.Path();
        Dir.Write("System/Result/MaxResult.txt", "400\r\n");
        chmod((Dir.Path() + "/System/Result/MaxResult.txt").c_str(), 0640);
    }
    std::string Error(const std::function<void()>& f) {
        try {
            f();
        } catch (const EInOutError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(AtomicWrite, ReplacesContentAndKeepsPermissions) {
    Files.WriteFileAtomic("System/Result/MaxResult.txt", Bytes("500\r\n"));
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "500\r\n");
    struct stat st;
    ASSERT_EQ(stat((Dir.Path() + "/System/Result/MaxResult.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt.new"), ""); // no temporary left behind
}

TEST_F(AtomicWrite, FailuresReportTheRunTimeTextAndLeaveTheOldFileWhole) {
    struct TCase {
        std::function<void()> Arrange;
        std::string Path;
        std::string Text;
    } cases[] = {
        {[&] { Files.ReadOnly.insert("System/Result/MaxResult.txt"); },
         "System/Result/MaxResult.txt", "File access denied"},
        {[&] { Files.DiskFull = true; }, "System/Result/MaxResult.txt", "Disk full"},
        {[&] { Files.FailRename = true; }, "System/Result/MaxResult.txt", "Disk read/write error"},
        {[] {}, "System/Missing/MaxResult.txt", "Path not found"},
    };
    for (auto& c : cases) {
        Files.ReadOnly.clear();
        Files.DiskFull = Files.FailRename = false;
        c.Arrange();
        EXPECT_EQ(Error([&] { Files.WriteFileAtomic(c.Path, Bytes("999\r\n")); }), c.Text);
        EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "400\r\n") << c.Text;
    }
}

TEST_F(AtomicWrite, MissingFileReadsAsFileNotFound) {
    EXPECT_EQ(Error([&] { Files.ReadFile("System/Nothing.txt"); }), "File not found");
}

// An installed game's folder: the player's files over the shipped ones.
TEST(MountedFolder, ReadsThePlayersFileFirstThenTheShippedOneAndWritesThePlayers) {
    TTempDir dir;
    dir.Write("player/System/Maps/Level2.txt", "player map");
    dir.Write("shipped/System/Maps/Level1.txt", "shipped map 1");
    dir.Write("shipped/System/Maps/Level2.txt", "shipped map 2");
    dir.Write("shipped/System/Result/MaxResult.txt", "0\r\n");
    dir.Write("player/System/Result/.keep", "");
    TFileSystem files;
    files.Mounts.push_back(
        {"/game/bin/System/", {dir.Path() + "/player/System/", dir.Path() + "/shipped/System/"}});
    auto text = [&](const std::string& path) {
        std::vector<uint8_t> bytes = files.ReadFile(path);
        return std::string(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(text("/game/bin/System/Maps/Level1.txt"), "shipped map 1");
    EXPECT_EQ(text("/game/bin/System/Maps/Level2.txt"), "player map");

    files.WriteFileAtomic("/game/bin/System/Result/MaxResult.txt", Bytes("70\r\n"));
    EXPECT_EQ(dir.Read("player/System/Result/MaxResult.txt"), "70\r\n");
    EXPECT_EQ(dir.Read("shipped/System/Result/MaxResult.txt"), "0\r\n");
    EXPECT_EQ(text("/game/bin/System/Result/MaxResult.txt"), "70\r\n");

    // Missing in both: the same text as any missing file. A path outside the mount is real.
    EXPECT_THROW(
        try { files.ReadFile("/game/bin/System/Maps/Level3.txt"); } catch (const EInOutError& e) {
            EXPECT_STREQ(e.what(), "File not found");
            throw;
        },
        EInOutError);
    EXPECT_EQ(text(dir.Path() + "/shipped/System/Maps/Level1.txt"), "shipped map 1");
}

} // namespace
