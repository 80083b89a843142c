// Game files a player could replace with something hostile: a pipe that no one writes, a link to
// an endless device, a map far longer than any real one. The game shows an error box and goes
// on; it never waits and never reads without end.
#include "GameFixture.h"
#include "NoWait.h"
#include "SdlAllocations.h"
#include "engine/Picture.h"
#include "harness/PictureBombs.h"

#include <filesystem>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostileFiles : public GameFixture {
protected:
    std::string Real(const std::string& relative) const { return Dir.Path() + "/" + relative; }
    void Replace(const std::string& relative, const std::function<int(const char*)>& make) {
        ::unlink(Real(relative).c_str());
        ASSERT_EQ(make(Real(relative).c_str()), 0) << relative;
    }
    static int Pipe(const char* path) { return ::mkfifo(path, 0644); }
    static int LinkToZero(const char* path) { return ::symlink("/dev/zero", path); }
};

TEST_F(HostileFiles, APipeInPlaceOfTheSpeedFileStopsTheStartWithABox) {
    Replace("System/BallSpeed/Speed.txt", Pipe);
    EXPECT_TRUE(FinishesWithoutWaiting(Real("System/BallSpeed/Speed.txt"), [&] { Make(); }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File access denied."});
    Key(VK::Escape);
    EXPECT_TRUE(Run->ShutDown());
}

TEST_F(HostileFiles, ANulByteInALineIsShownInTheBoxNotCutShort) {
    using namespace std::string_literals;
    Dir.Write("System/BallSpeed/Speed.txt", "3\r\n5\0 9\r\n"s);
    Make();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"'5\u2400 9' is not a valid integer value."});
}

TEST_F(HostileFiles, APipeInPlaceOfTheRecordFileIsReportedAndTheLevelChanges) {
    TGameForm& game = Make();
    ToReadyToServe();
    Replace("System/Result/MaxResult.txt", Pipe);
    game.Score = 50;
    Boxes();
    EXPECT_TRUE(FinishesWithoutWaiting(Real("System/Result/MaxResult.txt"), [&] {
        Run->Program->App.Guard([&] { game.NextLevel(); });
        Tick(); // the failed save is reported after the tick
    }));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"File access denied."});
    EXPECT_EQ(game.Level, 2);
    EXPECT_EQ(game.MaxResult, 50);
    struct stat st;
    ASSERT_EQ(::stat(Real("System/Result/MaxResult.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)); // left as it was
}

TEST_F(HostileFiles, MapsThatNeverEndOrAreTooLongAreRefusedWithABox) {
    // A valid map followed by lines that are never read, up to the length a map may have.
    const std::string map = "1\r\n1111111111\r\n";
    const std::string longest = map + std::string(MaxTextFileBytes - map.size(), '.');
    struct TCase {
        const char* What;
        std::function<void()> Make;
        std::vector<std::string> Boxes;
        int32_t Blocks;
    } cases[] = {
        {"a link to /dev/zero",
         [&] { Replace("System/Maps/Level1.txt", LinkToZero); },
         {"File access denied."},
         0},
        {"a pipe", [&] { Replace("System/Maps/Level1.txt", Pipe); }, {"File access denied."}, 0},
        {"one byte too long", [&] { Dir.WriteMap(1, longest + "."); }, {"File access denied."}, 0},
        {"as long as a map may be", [&] { Dir.WriteMap(1, longest); }, {}, 10},
    };
    for (const TCase& c : cases) {
        ::unlink(Real("System/Maps/Level1.txt").c_str());
        c.Make();
        TGameForm& game = Make();
        Boxes();
        EXPECT_TRUE(FinishesWithoutWaiting(Real("System/Maps/Level1.txt"), [&] {
            Run->Program->App.Guard([&] { game.LoadLevel(); });
        })) << c.What;
        EXPECT_EQ(Boxes(), c.Boxes) << c.What;
        EXPECT_EQ(game.BlockCount, c.Blocks) << c.What;
    }
}

// Pictures a player could download: a Pictures folder of the built game's pictures with some
// replaced by tiny files that claim large pictures.
class HostilePictures : public GameFixture {
protected:
    TTempDir Folder;
    void SetUp() override {
        GameFixture::SetUp();
        CopyPictures();
    }
    // The built game's pictures, afresh.
    void CopyPictures() {
        std::filesystem::remove_all(Folder.Path() + "/Pictures");
        std::filesystem::copy(BuiltGameDir() + "/Pictures", Folder.Path() + "/Pictures",
                              std::filesystem::copy_options::recursive);
    }
    void Put(const std::string& path, int width, int height) {
        ASSERT_TRUE(WriteBytes(Folder.Path() + "/" + path, PictureBomb(width, height))) << path;
    }
    TGameForm& Start() {
        Run = std::make_unique<THeadlessGame>(Dir.Path(), Folder.Path());
        Run->Start();
        return Run->Game();
    }
};

// Each picture is bounded by its frames, each no larger than the display.
TEST_F(HostilePictures, APictureOverWhatItsItemNeedsIsRefused) {
    struct TCase {
        const char* Path;
        const char* Item;
        int Width, Height;
        bool Loaded;
    } cases[] = {
        {"Pictures/Player/Player1.bmp", "Player1", 3200, 600, true},
        {"Pictures/Player/Player1.bmp", "Player1", 3200, 601, false},
        {"Pictures/Bomb/Bomb1.bmp", "Bomb1", 801, 600, false},
        {"Pictures/Block/Block3.bmp", "Block3", 4096, 4096, false},
        {"Pictures/Info/HelpPanel.BMP", "HelpPanel", 800, 600, true},
    };
    for (const TCase& c : cases) {
        CopyPictures();
        Put(c.Path, c.Width, c.Height);
        TGameForm& game = Start();
        const std::string what =
            std::string(c.Path) + " " + std::to_string(c.Width) + " x " + std::to_string(c.Height);
        TPictureCollectionItem* item = game.DXImageList.TryFind(c.Item);
        if (!item)
            item = game.DXLogoImage.TryFind(c.Item);
        ASSERT_NE(item, nullptr) << what;
        if (c.Loaded) {
            EXPECT_TRUE(Boxes().empty()) << what;
            EXPECT_EQ(item->Picture.Width, c.Width) << what;
        } else {
            EXPECT_EQ(Boxes(), std::vector<std::string>{"Bitmap image is not valid."}) << what;
            EXPECT_TRUE(item->Picture.Empty()) << what;
        }
        // Refused or not, the game goes on to the end.
        Key(VK::Escape);
        EXPECT_TRUE(Run->ShutDown()) << what;
    }
}

// Pictures each as large as its item allows: the first that would take the set past its budget
// is refused, and nothing after it is loaded.
TEST_F(HostilePictures, AFolderOverTheSetsBudgetIsRefusedAtThePictureThatWouldCrossIt) {
    std::filesystem::remove_all(Folder.Path() + "/Pictures");
    ASSERT_TRUE(WritePictureBombs(Folder.Path() + "/", 0, 0));
    TGameForm& game = Start();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Bitmap image is not valid."});
    int64_t loaded = 0;
    std::string refused;
    for (const TPictureFile& file : PictureFiles()) {
        const TPicture& picture = file.List(game.ImageLists()).Find(file.Item).Picture;
        if (!picture.Empty()) {
            EXPECT_TRUE(refused.empty()) << file.Item << " loaded after " << refused;
            loaded += int64_t(picture.Width) * picture.Height;
        } else if (refused.empty()) {
            refused = file.Item;
            EXPECT_GT(loaded + file.Frames * PictureFramePixels, PictureSetPixels);
        }
    }
    EXPECT_FALSE(refused.empty());
    EXPECT_LE(loaded, PictureSetPixels);
}

// Memory that cannot be had while the pictures load is an error box, and the game goes on.
TEST_F(HostilePictures, RunningOutOfMemoryWhileLoadingGivesAnErrorBox) {
    {
        TSdlAllocations sdl;
        sdl.FailFrom = 256 << 10; // the help panel is the first picture that needs more
        Start();
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Out of memory."});
    Run->Program->App.Guard([] { throw std::bad_alloc(); });
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Out of memory."});
    Key(VK::Escape);
    EXPECT_TRUE(Run->ShutDown());
}

} // namespace
