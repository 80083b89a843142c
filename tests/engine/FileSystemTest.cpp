// Whole-file reads that never wait, text lines, and the atomic write that never leaves a file
// half written or mixed.
#include "engine/FileSystem.h"
#include "NoWait.h"
#include "engine/Errors.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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
    // The names in the record's folder.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir.Path() + "/System/Result"))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string Real(const std::string& relative) const { return Dir.Path() + "/" + relative; }
};

TEST_F(AtomicWrite, ReplacesContentAndKeepsPermissions) {
    Files.WriteFileAtomic("System/Result/MaxResult.txt", Bytes("500\r\n"));
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "500\r\n");
    struct stat st;
    ASSERT_EQ(stat((Dir.Path() + "/System/Result/MaxResult.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Entries(), std::set<std::string>{"MaxResult.txt"}); // no temporary left behind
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
        EXPECT_EQ(Entries(), std::set<std::string>{"MaxResult.txt"}) << c.Text;
    }
}

// The check before a write gives the write's own texts, and writes nothing.
TEST_F(AtomicWrite, CheckWritableTellsWhatTheWriteWouldMeet) {
    EXPECT_EQ(Error([&] { Files.CheckWritable("System/Result/MaxResult.txt"); }), "");
    EXPECT_EQ(Error([&] { Files.CheckWritable("System/Result/New.txt"); }), "");
    EXPECT_EQ(Error([&] { Files.CheckWritable("System/Missing/MaxResult.txt"); }),
              "Path not found");
    Files.ReadOnly.insert("System/Result/MaxResult.txt");
    EXPECT_EQ(Error([&] { Files.CheckWritable("System/Result/MaxResult.txt"); }),
              "File access denied");
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "400\r\n");
    EXPECT_EQ(Dir.Read("System/Result/New.txt"), "");
}

TEST_F(AtomicWrite, MissingFileReadsAsFileNotFound) {
    EXPECT_EQ(Error([&] { Files.ReadFile("System/Nothing.txt"); }), "File not found");
}

// What a read gives: the file's text, or the error's.
std::string ReadText(TFileSystem& files, const std::string& path) {
    try {
        std::vector<uint8_t> bytes = files.ReadFile(path);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

// A Unix socket bound at path, as a player's folder could hold one.
void MakeSocket(const std::string& path) {
    int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(s);
}

TEST(ReadFile, OnlyRegularFilesAreReadAndNothingWaits) {
    struct TCase {
        const char* What;
        std::function<void(const std::string&)> Make;
        std::string Result;
    } cases[] = {
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "error: File access denied"},
        {"a link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); },
         "error: File access denied"},
        {"a link to /dev/null",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0); },
         "error: File access denied"},
        {"a socket", [](const std::string& p) { MakeSocket(p); }, "error: File access denied"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         "error: Invalid file name"},
        {"a link to a regular file",
         [](const std::string& p) {
             std::ofstream(p + ".real") << "3\r\n5\r\n";
             ASSERT_EQ(::symlink((p + ".real").c_str(), p.c_str()), 0);
         },
         "3\r\n5\r\n"},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        const std::string path = dir.Path() + "/Speed.txt";
        c.Make(path);
        TFileSystem files;
        std::string result;
        EXPECT_TRUE(FinishesWithoutWaiting(path, [&] { result = ReadText(files, path); }))
            << c.What;
        EXPECT_EQ(result, c.Result) << c.What;
    }
}

TEST(ReadFile, FilesLongerThanAnyTheGameUsesAreRefusedBeforeTheyAreRead) {
    struct TCase {
        std::string Name;
        size_t Size;
        bool Read;
    } cases[] = {
        {"Level1.txt", MaxTextFileBytes, true},
        {"Level1.txt", MaxTextFileBytes + 1, false},
        {"Speed.TXT", MaxTextFileBytes + 1, false},
        {"Player1.bmp", MaxTextFileBytes + 1, true},
        {"Player1.bmp", 4096, true},
    };
    for (const TCase& c : cases) {
        TTempDir dir;
        dir.Write(c.Name, std::string(c.Size, '1'));
        TFileSystem files;
        files.FileLimit = 4095 + (c.Name == "Player1.bmp" && c.Size == 4096 ? 1 : 100000);
        const std::string result = ReadText(files, dir.Path() + "/" + c.Name);
        if (c.Read)
            EXPECT_EQ(result.size(), c.Size) << c.Name << " " << c.Size;
        else
            EXPECT_EQ(result.substr(0, 32), "error: File access denied") << c.Name << " " << c.Size;
    }
    // A file whose length the system does not tell is read no further than the limit allows.
    TTempDir dir;
    ASSERT_EQ(::symlink("/proc/self/status", (dir.Path() + "/Level1.txt").c_str()), 0);
    TFileSystem files;
    EXPECT_NE(ReadText(files, dir.Path() + "/Level1.txt").rfind("error", 0), 0u);
    files.TextLimit = 16;
    EXPECT_EQ(ReadText(files, dir.Path() + "/Level1.txt").substr(0, 32),
              "error: File access denied");
}

TEST_F(AtomicWrite, ATargetThatIsNotARegularFileIsRefusedWithoutWaiting) {
    const std::string record = Real("System/Result/MaxResult.txt");
    struct TCase {
        const char* What;
        std::function<void()> Make;
        std::string Text;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(record.c_str(), 0644), 0); }, "File access denied"},
        {"a link to /dev/null", [&] { ASSERT_EQ(::symlink("/dev/null", record.c_str()), 0); },
         "File access denied"},
        {"a folder", [&] { fs::create_directory(record); }, "Invalid file name"},
    };
    for (const TCase& c : cases) {
        fs::remove_all(record);
        c.Make();
        std::string error;
        EXPECT_TRUE(FinishesWithoutWaiting(record, [&] {
            error = Error([&] { Files.WriteFileAtomic(record, Bytes("500\r\n")); });
        })) << c.What;
        EXPECT_EQ(error, c.Text) << c.What;
        EXPECT_FALSE(fs::is_regular_file(record)) << c.What << ": left as it was";
        EXPECT_EQ(Entries(), std::set<std::string>{"MaxResult.txt"}) << c.What;
    }
}

TEST_F(AtomicWrite, TwoWritersAtOnceAlwaysLeaveOneWholeVersion) {
    // Two games write their versions over each other, many times, while a third reads: every
    // read and the file at the end must be one whole version, and both writers succeed.
    const std::string record = Real("System/Result/MaxResult.txt");
    const std::string versions[2] = {std::string(40000, '1') + "\r\n", "2\r\n"};
    Dir.Write("System/Result/MaxResult.txt", versions[1]);
    constexpr int Writes = 500;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            TFileSystem files;
            int failed = 0;
            for (int i = 0; i < Writes; ++i) {
                try {
                    files.WriteFileAtomic(record, Bytes(versions[w]));
                } catch (const EInOutError&) {
                    ++failed;
                }
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    int mixed = 0, reads = 0, running = 2;
    int status[2] = {0, 0};
    while (running > 0) {
        const std::string now = Dir.Read("System/Result/MaxResult.txt");
        ++reads;
        if (now != versions[0] && now != versions[1])
            ++mixed;
        for (int w = 0; w < 2; ++w)
            if (writers[w] > 0 && ::waitpid(writers[w], &status[w], WNOHANG) == writers[w]) {
                writers[w] = 0;
                --running;
            }
    }
    for (int w = 0; w < 2; ++w)
        EXPECT_TRUE(WIFEXITED(status[w]) && WEXITSTATUS(status[w]) == 0) << "writer " << w;
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    const std::string last = Dir.Read("System/Result/MaxResult.txt");
    EXPECT_TRUE(last == versions[0] || last == versions[1]);
    EXPECT_EQ(Entries(), std::set<std::string>{"MaxResult.txt"});
}

TEST_F(AtomicWrite, ALinkPlantedWhereTheTemporaryGoesIsNeverWrittenThrough) {
    const std::string record = Real("System/Result/MaxResult.txt");
    const std::string target = Real("target.txt");
    // At the name every temporary once had, and at the very name this writer tries first.
    for (const std::string& planted : {record + ".new", record + ".planted"}) {
        Dir.Write("target.txt", "secret");
        ::chmod(target.c_str(), 0600);
        fs::remove(planted);
        ASSERT_EQ(::symlink(target.c_str(), planted.c_str()), 0);
        Files.TemporaryNames = {planted};
        Files.WriteFileAtomic(record, Bytes("500\r\n"));
        EXPECT_EQ(Dir.Read("target.txt"), "secret") << planted;
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << planted;
        EXPECT_TRUE(fs::is_symlink(planted)) << planted;
        EXPECT_FALSE(fs::is_symlink(record)) << planted;
        EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "500\r\n") << planted;
        fs::remove(planted);
    }
}

TEST_F(AtomicWrite, EveryStepInterruptedByASignalIsTriedAgain) {
    using TStep = TFileSystem::TStep;
    for (TStep step : {TStep::Open, TStep::Create, TStep::Write, TStep::Sync, TStep::Chmod,
                       TStep::Close, TStep::Rename, TStep::FolderSync}) {
        Files.Interrupts = {{step, 3}};
        EXPECT_EQ(
            Error([&] { Files.WriteFileAtomic("System/Result/MaxResult.txt", Bytes("500\r\n")); }),
            "")
            << int(step);
        // A close is over once interrupted: its descriptor is gone.
        EXPECT_EQ(Files.Interrupts[step], step == TStep::Close ? 2 : 0) << int(step);
        EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "500\r\n") << int(step);
        struct stat st;
        ASSERT_EQ(stat(Real("System/Result/MaxResult.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << int(step);
        EXPECT_EQ(Entries(), std::set<std::string>{"MaxResult.txt"}) << int(step);
        Dir.Write("System/Result/MaxResult.txt", "400\r\n");
    }
    Files.Interrupts = {{TStep::Open, 2}, {TStep::Read, 2}};
    EXPECT_EQ(ReadText(Files, "System/Result/MaxResult.txt"), "400\r\n");
    EXPECT_EQ(Files.Interrupts[TStep::Read], 0);
}

TEST_F(AtomicWrite, AFolderThatCannotBeFlushedAfterTheRenameIsReported) {
    Files.Failures = {{TFileSystem::TStep::FolderSync, EIO}};
    EXPECT_EQ(
        Error([&] { Files.WriteFileAtomic("System/Result/MaxResult.txt", Bytes("500\r\n")); }),
        "Disk read/write error");
    // The rename was done: the file holds the new content, whole.
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "500\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"MaxResult.txt"});
}

// Whether the file system of a folder can swap two files.
bool SwapsFiles(const std::string& folder) {
    const std::string a = folder + "/swap-a", b = folder + "/swap-b";
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    const bool swaps = ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
    ::unlink(a.c_str());
    ::unlink(b.c_str());
    return swaps;
}

// Two files replaced together: both new contents are on the disk before either file changes,
// so a failure at any step before the renames leaves both files as they were.
struct ReplaceTwo : AtomicWrite {
    void SetUp() override {
        AtomicWrite::SetUp();
        Dir.Write("System/Levels/Levels.txt", "1\r\n2\r\n");
        Dir.Write("System/BallSpeed/Speed.txt", "3\r\n5\r\n");
    }
    void Replace() {
        Files.ReplaceFiles({{"System/Levels/Levels.txt", Bytes("4\r\n6\r\n")},
                            {"System/BallSpeed/Speed.txt", Bytes("7\r\n9\r\n")}});
    }
    std::string Levels() const { return Dir.Read("System/Levels/Levels.txt"); }
    std::string Speed() const { return Dir.Read("System/BallSpeed/Speed.txt"); }
    // Every regular file under System that is not one of the game's own.
    std::vector<std::string> Strays() const {
        std::vector<std::string> strays;
        for (const auto& entry : fs::recursive_directory_iterator(Dir.Path() + "/System"))
            if (entry.is_regular_file() && entry.path().extension() != ".txt")
                strays.push_back(entry.path().filename().string());
        return strays;
    }
};

TEST_F(ReplaceTwo, BothFilesChangeSwappedOrRenamed) {
    Replace();
    EXPECT_EQ(Levels(), "4\r\n6\r\n");
    EXPECT_EQ(Speed(), "7\r\n9\r\n");
    EXPECT_TRUE(Strays().empty());
    Files.SwapFiles = false;
    SetUp();
    Replace();
    EXPECT_EQ(Levels(), "4\r\n6\r\n");
    EXPECT_EQ(Speed(), "7\r\n9\r\n");
    EXPECT_TRUE(Strays().empty());
}

TEST_F(ReplaceTwo, AFailureAtEitherFileLeavesBothAsTheyWereAndNoTemporary) {
    using TStep = TFileSystem::TStep;
    struct TCase {
        const char* What;
        std::function<void()> Arrange;
        std::string Text;
        bool FirstReplaced;
    } cases[] = {
        {"read-only second file", [&] { Files.ReadOnly.insert("System/BallSpeed/Speed.txt"); },
         "File access denied", false},
        {"full disk at the first", [&] { Files.DiskFull = true; }, "Disk full", false},
        {"full disk at the second",
         [&] {
             Files.DiskFull = true;
             Files.Passes = {{TStep::Write, 1}};
         },
         "Disk full", false},
        {"file too large at the second",
         [&] {
             Files.Failures = {{TStep::Write, EFBIG}};
             Files.Passes = {{TStep::Write, 1}};
         },
         "I/O error 27", false},
        {"failed flush at the first",
         [&] {
             Files.Failures = {{TStep::Sync, EIO}};
         },
         "Disk read/write error", false},
        {"failed flush at the second",
         [&] {
             Files.Failures = {{TStep::Sync, EIO}};
             Files.Passes = {{TStep::Sync, 1}};
         },
         "Disk read/write error", false},
        {"failed close at the second",
         [&] {
             Files.Failures = {{TStep::Close, EIO}};
             Files.Passes = {{TStep::Close, 1}};
         },
         "Disk read/write error", false},
        {"failed first rename", [&] { Files.FailRename = true; }, "Disk read/write error", false},
        // Between the two renames: the first, a swap, is undone.
        {"failed second rename",
         [&] {
             Files.FailRename = true;
             Files.Passes = {{TStep::Rename, 1}};
         },
         "Disk read/write error", false},
        // Where files cannot be swapped, the first stays renamed and the second as it was.
        {"failed second rename, no swapping",
         [&] {
             Files.SwapFiles = false;
             Files.FailRename = true;
             Files.Passes = {{TStep::Rename, 1}};
         },
         "Disk read/write error", true},
    };
    if (!SwapsFiles(Dir.Path()))
        GTEST_SKIP() << "the temporary folder's file system cannot swap two files";
    for (const TCase& c : cases) {
        SetUp();
        Files.ReadOnly.clear();
        Files.DiskFull = Files.FailRename = false;
        Files.Failures.clear();
        Files.Passes.clear();
        Files.SwapFiles = true;
        c.Arrange();
        EXPECT_EQ(Error([&] { Replace(); }), c.Text) << c.What;
        EXPECT_EQ(Levels(), c.FirstReplaced ? "4\r\n6\r\n" : "1\r\n2\r\n") << c.What;
        EXPECT_EQ(Speed(), "3\r\n5\r\n") << c.What;
        EXPECT_EQ(Strays(), std::vector<std::string>{}) << c.What;
    }
}

// Leftovers of killed writes: old temporaries of the file go; a link, a folder, a fresh
// temporary (another game writing now), other names and another file's temporaries stay.
TEST(Leftovers, OnlyOldTemporariesOfTheFileThatAreRegularFilesGo) {
    TTempDir dir;
    const std::string folder = dir.Path() + "/System/BallSpeed/";
    dir.Write("System/BallSpeed/Speed.txt", "3\r\n5\r\n");
    dir.Write("elsewhere.txt", "kept");
    const std::string oldTemp = NewTemporaryPath(folder + "Speed.txt", 0);
    const std::string secondOld = NewTemporaryPath(folder + "Speed.txt", 1);
    const std::string fresh = NewTemporaryPath(folder + "Speed.txt", 2);
    const std::string link = NewTemporaryPath(folder + "Speed.txt", 3);
    const std::string folderLike = NewTemporaryPath(folder + "Speed.txt", 4);
    const std::string kept[] = {
        folder + "Speed.txt.new-short",
        folder + "Speed.txt.new-ABCDEFGHIJ",
        folder + "Speed.txt.bak",
        folder + "Speed.txt.new-0123456789x",
        folder + "Levels.txt.new-0123456789",
    };
    for (const std::string& path : {oldTemp, secondOld, fresh})
        std::ofstream(path) << "640 KiB once";
    for (const std::string& path : kept)
        std::ofstream(path) << "not ours";
    ASSERT_EQ(::symlink((dir.Path() + "/elsewhere.txt").c_str(), link.c_str()), 0);
    fs::create_directory(folderLike);
    // All of them untouched for two minutes but the fresh one, a second ago.
    const timespec old[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    const timespec recent[2] = {{::time(nullptr) - 1, 0}, {::time(nullptr) - 1, 0}};
    for (const std::string& path : {oldTemp, secondOld, link, folderLike})
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, AT_SYMLINK_NOFOLLOW), 0) << path;
    for (const std::string& path : kept)
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0) << path;
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.Path() + "/elsewhere.txt").c_str(), old, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, fresh.c_str(), recent, 0), 0);

    EXPECT_EQ(RemoveLeftovers(folder, "Speed.txt"), 2);
    EXPECT_FALSE(fs::exists(oldTemp));
    EXPECT_FALSE(fs::exists(secondOld));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(dir.Read("elsewhere.txt"), "kept");
    EXPECT_TRUE(fs::is_directory(folderLike));
    for (const std::string& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(dir.Read("System/BallSpeed/Speed.txt"), "3\r\n5\r\n");
    // A folder that is not there is no error.
    EXPECT_EQ(RemoveLeftovers(dir.Path() + "/Missing/", "Speed.txt"), 0);
}

// The temporaries the writes make are of the pattern the sweep clears.
TEST(Leftovers, EveryTemporaryNameIsOfTheSweptPattern) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string path = NewTemporaryPath("/game/System/Result/MaxResult.txt", attempt);
        ASSERT_EQ(path.rfind("/game/System/Result/", 0), 0u);
        EXPECT_TRUE(IsTemporaryOf(path.substr(20), "MaxResult.txt")) << path;
        EXPECT_FALSE(IsTemporaryOf(path.substr(20), "Speed.txt")) << path;
    }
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
