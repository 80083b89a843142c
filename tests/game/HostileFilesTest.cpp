// Game files a player could replace with something hostile: a pipe that no one writes, a link to
// an endless device, a map far longer than any real one. The game shows an error box and goes
// on; it never waits and never reads without end.
#include "GameFixture.h"
#include "NoWait.h"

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

} // namespace
