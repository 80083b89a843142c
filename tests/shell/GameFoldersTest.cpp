// Where the game's files live: beside a portable program, or shipped files under an installed
// program's data folder with each player's own under the XDG data folder.
#include "shell/GameFolders.h"
#include "engine/FileSystem.h"
#include "engine/headless/FaultyFileSystem.h"
#include "game/Game.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const Shipped[][2] = {
    {"System/BallSpeed/Speed.txt", "3\r\n5\r\n"},
    {"System/Levels/Levels.txt", "1\r\n2\r\n"},
    {"System/Result/MaxResult.txt", "0\r\n"},
    {"System/Maps/Level1.txt", "1\r\n1111111111\r\n"},
};

// An installed game: PREFIX/bin/bouncero and PREFIX/share/bouncero/System, read-only.
struct InstalledGame : ::testing::Test {
    TTempDir Dir;
    TFaultyFileSystem Files;
    std::string Prefix, Xdg;
    void SetUp() override {
        Prefix = Dir.Path() + "/prefix";
        Xdg = Dir.Path() + "/xdg";
        Dir.Write("prefix/bin/bouncero", "");
        for (const auto& file : Shipped)
            Dir.Write(std::string("prefix/share/bouncero/") + file[0], file[1]);
        for (const auto& entry : fs::recursive_directory_iterator(Prefix + "/share"))
            if (entry.is_regular_file())
                ::chmod(entry.path().c_str(), 0444);
    }
    TGameFolders Find() {
        return FindGameFolders(Files, Prefix + "/bin/bouncero", "../share/bouncero", Xdg.c_str(),
                               "/home/nobody");
    }
};

TEST_F(InstalledGame, DataFromTheShareFolderPlayerFilesUnderXdg) {
    TGameFolders folders = Find();
    EXPECT_TRUE(folders.Installed);
    EXPECT_EQ(folders.ExeDir, Prefix + "/bin/");
    EXPECT_EQ(folders.DataDir, fs::canonical(Prefix + "/share/bouncero").string() + "/");
    EXPECT_EQ(folders.PlayerDir, Xdg + "/bouncero/");

    // XDG_DATA_HOME must be absolute to count; HOME's default stands in otherwise.
    EXPECT_EQ(FindGameFolders(Files, Prefix + "/bin/bouncero", "../share/bouncero", "relative/xdg",
                              "/home/ann")
                  .PlayerDir,
              "/home/ann/.local/share/bouncero/");
    EXPECT_EQ(
        FindGameFolders(Files, Prefix + "/bin/bouncero", "../share/bouncero", nullptr, nullptr)
            .PlayerDir,
        "");
}

TEST_F(InstalledGame, FirstRunCopiesTheSettingsWritableAndNeverOverAPlayersOwn) {
    TGameFolders folders = Find();
    Dir.Write("xdg/bouncero/System/Result/MaxResult.txt", "1234\r\n");
    ASSERT_EQ(PreparePlayerFolder(Files, folders), "");
    EXPECT_EQ(Dir.Read("xdg/bouncero/System/BallSpeed/Speed.txt"), "3\r\n5\r\n");
    EXPECT_EQ(Dir.Read("xdg/bouncero/System/Levels/Levels.txt"), "1\r\n2\r\n");
    EXPECT_EQ(Dir.Read("xdg/bouncero/System/Result/MaxResult.txt"), "1234\r\n");
    EXPECT_TRUE(fs::is_directory(Xdg + "/bouncero/System/Maps"));
    // The shipped maps are read where they are, not copied.
    EXPECT_FALSE(fs::exists(Xdg + "/bouncero/System/Maps/Level1.txt"));
    struct stat info;
    ASSERT_EQ(::stat((Xdg + "/bouncero/System/Levels/Levels.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // No temporary file is left behind.
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Xdg))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3u);
}

// A first-run copy that fails at any step says so in one line, naming the file it was making,
// and leaves no part of that file and no temporary: the files copied before it are whole, and
// the next start copies the rest.
TEST_F(InstalledGame, AFailedFirstRunCopyIsReportedAndLeavesNoHalfFile) {
    using TStep = TFileSystem::TStep;
    const TGameFolders folders = Find();
    const std::string speed = "System/BallSpeed/Speed.txt", levels = "System/Levels/Levels.txt";
    auto copying = [&](const std::string& name) {
        return "cannot copy " + folders.DataDir + name + " to " + folders.PlayerDir + name + ": ";
    };
    const struct {
        TStep Step;
        int Code;
        int Passes; // steps of that kind that go through first
        std::string Message;
        std::vector<std::string> Copied;
    } cases[] = {
        {TStep::MakeFolder,
         EACCES,
         0,
         "cannot make the folder " + folders.PlayerDir + "System/BallSpeed/: File access denied",
         {}},
        {TStep::Read, EIO, 0, copying(speed) + "Disk read/write error", {}},
        {TStep::Create, ENOSPC, 0, copying(speed) + "Disk full", {}},
        {TStep::Write, ENOSPC, 0, copying(speed) + "Disk full", {}},
        {TStep::Sync, EIO, 0, copying(speed) + "Disk read/write error", {}},
        {TStep::Close, EIO, 0, copying(speed) + "Disk read/write error", {}},
        {TStep::Link, EACCES, 1, copying(levels) + "File access denied", {speed}},
        // The file is whole and in place; only its folder could not be flushed.
        {TStep::FolderSync, EIO, 0, copying(speed) + "Disk read/write error", {speed}},
    };
    for (const auto& c : cases) {
        fs::remove_all(Xdg);
        Files.Failures = {{c.Step, c.Code}};
        Files.Passes = {{c.Step, c.Passes}};
        EXPECT_EQ(PreparePlayerFolder(Files, folders), c.Message);
        std::vector<std::string> there;
        std::error_code none;
        for (const auto& entry : fs::recursive_directory_iterator(Xdg, none))
            if (!entry.is_directory())
                there.push_back(fs::relative(entry.path(), folders.PlayerDir).string());
        EXPECT_EQ(there, c.Copied) << c.Message;
        for (const std::string& name : c.Copied)
            EXPECT_EQ(Dir.Read("xdg/bouncero/" + name), "3\r\n5\r\n") << c.Message;

        Files.Failures.clear();
        EXPECT_EQ(PreparePlayerFolder(Files, folders), "") << c.Message;
        EXPECT_EQ(Dir.Read("xdg/bouncero/" + levels), "1\r\n2\r\n") << c.Message;
        EXPECT_EQ(Dir.Read("xdg/bouncero/System/Result/MaxResult.txt"), "0\r\n") << c.Message;
    }
}

// A shipped settings file that is missing is not copied, and the others still are.
TEST_F(InstalledGame, FirstRunCopiesOnlyWhatIsShipped) {
    const TGameFolders folders = Find();
    fs::remove(Prefix + "/share/bouncero/System/Levels/Levels.txt");
    EXPECT_EQ(PreparePlayerFolder(Files, folders), "");
    EXPECT_FALSE(fs::exists(Xdg + "/bouncero/System/Levels/Levels.txt"));
    EXPECT_EQ(Dir.Read("xdg/bouncero/System/Result/MaxResult.txt"), "0\r\n");
}

// What killed writes and a killed first-run copy left beside the player's settings goes at the
// next start; the shipped files and a temporary of a game writing now stay.
TEST_F(InstalledGame, StartUpClearsOldTemporariesBesideThePlayersFiles) {
    TGameFolders folders = Find();
    ASSERT_EQ(PreparePlayerFolder(Files, folders), "");
    const std::string player = Xdg + "/bouncero/System/";
    std::vector<std::string> old, fresh;
    for (const char* file : {"BallSpeed/Speed.txt", "Levels/Levels.txt", "Result/MaxResult.txt"}) {
        old.push_back(NewTemporaryPath(player + file, 0));
        fresh.push_back(NewTemporaryPath(player + file, 1));
    }
    const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    for (const std::string& path : old) {
        Dir.Write(path.substr(Dir.Path().size() + 1), "leftover");
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), twoMinutesAgo, 0), 0);
    }
    for (const std::string& path : fresh)
        Dir.Write(path.substr(Dir.Path().size() + 1), "being written");

    EXPECT_EQ(RemoveLeftovers(folders), 3);
    for (const std::string& path : old)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : fresh)
        EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(Dir.Read("xdg/bouncero/System/Levels/Levels.txt"), "1\r\n2\r\n");
    EXPECT_EQ(Dir.Read("prefix/share/bouncero/System/Levels/Levels.txt"), "1\r\n2\r\n");
}

TEST_F(InstalledGame, GameReadsAPlayersMapFirstAndWritesOnlyThePlayersFolder) {
    TGameFolders folders = Find();
    ASSERT_EQ(PreparePlayerFolder(Files, folders), "");
    Dir.Write("xdg/bouncero/System/Maps/Level2.txt", "1\r\n.....9....\r\n");
    // The shipped level 2 is missing: only the player's can be played.
    THeadlessGame run(folders.ExeDir, "");
    UseGameFolders(run.Platform.FileSystem, folders);
    run.Platform.FileSystem.CurrentDirectory = BuiltGameDir(); // the built game's pictures
    run.Start();
    EXPECT_TRUE(run.TakeBoxes().empty());
    EXPECT_EQ(run.Game().EndLevel, 2);

    run.Game().Level = 2;
    run.Game().LoadLevel();
    EXPECT_EQ(run.Game().BlockCount, 1);
    EXPECT_TRUE(run.TakeBoxes().empty());

    run.Game().MaxResult = 70;
    run.Game().WriteRecord();
    EXPECT_EQ(Dir.Read("xdg/bouncero/System/Result/MaxResult.txt"), "70\r\n");
    EXPECT_EQ(Dir.Read("prefix/share/bouncero/System/Result/MaxResult.txt"), "0\r\n");
}

struct PortableGame : ::testing::Test {
    TFaultyFileSystem Files;
};

TEST_F(PortableGame, StartUpClearsOldTemporariesBesideTheProgramsSettings) {
    TTempDir dir;
    dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n");
    dir.Write("bouncero", "");
    const std::string record = dir.Path() + "/System/Result/MaxResult.txt";
    const std::string leftover = NewTemporaryPath(record, 0);
    std::ofstream(leftover) << "640 KiB once";
    const timespec twoMinutesAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), twoMinutesAgo, 0), 0);
    const TGameFolders folders =
        FindGameFolders(Files, dir.Path() + "/bouncero", "../share/bouncero", nullptr, nullptr);
    EXPECT_EQ(RemoveLeftovers(folders), 1);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(dir.Read("System/Result/MaxResult.txt"), "0\r\n");
}

// The settings beside a portable program are the player's only while the game can replace
// them; any check that fails sends the player's files to the XDG folder instead.
TEST_F(PortableGame, SettingsThatCannotBeReplacedSendThePlayersFilesToXdg) {
    using TStep = TFileSystem::TStep;
    TTempDir dir;
    dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n");
    dir.Write("bouncero", "");
    const std::string xdg = dir.Path() + "/xdg";
    const struct {
        std::function<void()> Arrange;
        std::string PlayerDir;
    } cases[] = {
        {[] {}, ""},
        // The record file cannot be opened for writing.
        {[&] { Files.ReadOnly = {dir.Path() + "/System/Result/MaxResult.txt"}; },
         xdg + "/bouncero/"},
        // No settings file can be opened at all.
        {[&] {
             Files.Failures = {{TStep::Open, EIO}};
         },
         xdg + "/bouncero/"},
        // The settings' folders take no new file.
        {[&] {
             Files.Failures = {{TStep::Look, EACCES}};
         },
         xdg + "/bouncero/"},
    };
    for (const auto& c : cases) {
        Files.ReadOnly.clear();
        Files.Failures.clear();
        c.Arrange();
        const TGameFolders folders = FindGameFolders(Files, dir.Path() + "/bouncero",
                                                     "../share/bouncero", xdg.c_str(), nullptr);
        EXPECT_FALSE(folders.Installed);
        EXPECT_EQ(folders.DataDir, dir.Path() + "/");
        EXPECT_EQ(folders.PlayerDir, c.PlayerDir);
    }
}

TEST_F(PortableGame, KeepsEverythingBesideTheProgramWhileItCanBeWritten) {
    TTempDir dir;
    dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n");
    dir.Write("bouncero", "");
    TGameFolders folders = FindGameFolders(Files, dir.Path() + "/bouncero", "../share/bouncero",
                                           (dir.Path() + "/xdg").c_str(), nullptr);
    EXPECT_FALSE(folders.Installed);
    EXPECT_EQ(folders.DataDir, dir.Path() + "/");
    EXPECT_EQ(folders.PlayerDir, "");

    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write a read-only folder: the read-only case needs a user";
    ::chmod((dir.Path() + "/System/Result").c_str(), 0555);
    folders = FindGameFolders(Files, dir.Path() + "/bouncero", "../share/bouncero",
                              (dir.Path() + "/xdg").c_str(), nullptr);
    ::chmod((dir.Path() + "/System/Result").c_str(), 0755);
    EXPECT_FALSE(folders.Installed);
    EXPECT_EQ(folders.PlayerDir, dir.Path() + "/xdg/bouncero/");
}

} // namespace
