// Recorded games on the headless platform, played through the program's own message handling
// as the live game is: the recording replays to the live dump byte for byte also where play
// leaves the usual path (edits typed over a paused dialog, writes that fail, reads refused, keys
// without the focus), a recording that stops being writable is reported and replays up to where
// it stopped, and the recorder's platform keeps sounds and boxes only for a live dump.
#include "shell/Recorder.h"
#include "engine/headless/HeadlessPlatform.h"
#include "harness/HeadlessGame.h"
#include "harness/Replay.h"
#include "options/Options.h"
#include "shell/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TTexts = std::vector<std::string>;

// A file of the recording made empty, as --record makes it.
// The file system of the recordings' files, which outlives them all.
TFileSystem& RecordFiles() {
    static TFileSystem files;
    return files;
}

std::unique_ptr<TRecordFile> NewFile(const std::string& path) {
    std::unique_ptr<TRecordFile> file = TRecordFile::Open(RecordFiles(), path);
    EXPECT_TRUE(file->Empty());
    return file;
}

struct RecordingPlatform : ::testing::TestWithParam<bool> {
    TTempDir Dir;
    THeadlessPlatform Inner;
    std::unique_ptr<TRecordFile> Script, Dump;
    void SetUp() override {
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
        Dir.WriteMap(1, "1\r\n1111111111\r\n");
        Inner.ExePath = Dir.Path() + "/bouncero";
        Inner.FileSystem.CurrentDirectory = BuiltGameDir();
        Script = NewFile(Dir.Path() + "/game.rec");
        if (GetParam())
            Dump = NewFile(Dir.Path() + "/game.dump");
    }
};

TEST_P(RecordingPlatform, KeepsSoundsAndBoxesOnlyForALiveDump) {
    const bool dumping = GetParam();
    TRecordingPlatform platform(Inner);
    TProgram program(platform);
    TRecorder recorder(program, platform, *Script, Dump.get());
    // As the game's sound lists and the application's error box tell the platform it runs on.
    TPlatform& running = program.Game->Platform;
    for (int i = 0; i < 1000; ++i)
        running.SoundStarted("Sounds", "Crash");
    running.ShowMessageBox("Bouncero", "File not found");
    EXPECT_EQ(recorder.TakeSounds().size(), dumping ? 1000u : 0u);
    EXPECT_EQ(recorder.TakeBoxes(), dumping ? TTexts{"File not found"} : TTexts{});
    // Taken once: the next dump line starts empty.
    EXPECT_TRUE(recorder.TakeSounds().empty());
    // Passed on to the real platform all the same.
    EXPECT_EQ(Inner.Boxes, TTexts{"File not found"});
    EXPECT_EQ(Inner.Sounds.size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDump, RecordingPlatform, ::testing::Bool());

TEvent Key(int vk, bool shift = false) {
    TEvent e;
    e.Kind = TEvent::KeyDown;
    e.Key = vk;
    e.Shift = shift;
    return e;
}

TEvent Typed(const std::string& text) {
    TEvent e;
    e.Kind = TEvent::TextInput;
    e.Text = text;
    return e;
}

TEvent Focus(bool gained) {
    TEvent e;
    e.Kind = gained ? TEvent::FocusGained : TEvent::FocusLost;
    return e;
}

// The live game of a test: the real program on the headless platform, recorded with its live
// dump into its game folder, and driven as the message loop drives it.
class TLiveGame {
public:
    explicit TLiveGame(const TTempDir& dir, TRecordFile* script = nullptr)
        : FDir(dir), FOwnScript(script ? nullptr : NewFile(dir.Path() + "/game.rec")),
          FDump(NewFile(dir.Path() + "/game.dump")) {
        Inner.ExePath = dir.Path() + "/bouncero";
        Inner.FileSystem.CurrentDirectory = BuiltGameDir();
        Platform = std::make_unique<TRecordingPlatform>(Inner);
        Platform->FFiles.CurrentDirectory = BuiltGameDir();
        Program = std::make_unique<TProgram>(*Platform);
        Program->App.ModalBlocking = false;
        Recorder = std::make_unique<TRecorder>(*Program, *Platform, script ? *script : *FOwnScript,
                                               FDump.get());
        Program->ShowMainWindow();
    }
    ~TLiveGame() { End(); }

    THeadlessPlatform Inner;
    std::unique_ptr<TRecordingPlatform> Platform;
    std::unique_ptr<TProgram> Program;
    std::unique_ptr<TRecorder> Recorder;
    TGameForm& Game() { return *Program->Game; }

    // Events as the message loop hands them out; after Esc the program shuts down.
    void Send(const std::vector<TEvent>& events) {
        for (const TEvent& event : events) {
            Program->App.Dispatch(event);
            if (Program->App.Terminated())
                End();
        }
    }
    // The loop's idle passes: a frame tick each 16 ms, when the game may tick.
    void Ticks(int n) {
        for (int i = 0; i < n && !FEnded; ++i) {
            Inner.Advance(16);
            Program->App.Idle();
        }
    }
    // Space until the ball is in play.
    void Serve() {
        Send({Key(VK::Space)});
        Ticks(150);
        Send({Key(VK::Space)});
        Ticks(30);
        Send({Key(VK::Space)});
    }
    void End() {
        if (FEnded)
            return;
        FEnded = true;
        Program->Shutdown();
        Recorder.reset();
    }
    std::string Script() const { return FDir.Read("game.rec"); }
    std::string Dump() const { return FDir.Read("game.dump"); }

private:
    const TTempDir& FDir;
    std::unique_ptr<TRecordFile> FOwnScript, FDump;
    bool FEnded = false;
};

// The dump of a recording replayed, each line with its line end, as bouncero-replay writes it.
std::string Replayed(const std::string& recording) {
    std::string dump;
    RunReplay(ParseReplayScript(recording), [&](const std::string& line) {
        dump += line + "\n";
        return true;
    });
    return dump;
}

// The replay's dump is the live one byte for byte; else the first line and field that differ.
void ExpectSameDump(const std::string& live, const std::string& replayed) {
    if (replayed == live)
        return;
    std::istringstream a(live), b(replayed);
    std::string x, y;
    for (int n = 1; std::getline(a, x) && std::getline(b, y); ++n)
        if (x != y) {
            ADD_FAILURE() << "dump line " << n << ": " << DumpLineDifference(x, y);
            return;
        }
    ADD_FAILURE() << "the replay's dump has " << std::count(replayed.begin(), replayed.end(), '\n')
                  << " lines, the live one " << std::count(live.begin(), live.end(), '\n');
}

// A game folder: slow 3, fast 5, levels 1 to 1, best 0, a map of one row.
void WriteGame(const TTempDir& dir) {
    dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
    dir.WriteMap(1, "1\r\n1111111111\r\n");
}

// Replaces a file of the game's folder by a folder, or the folder holding it by a file: what
// it then gives a reader or writer, even one with every permission.
void MakeFolder(const TTempDir& dir, const std::string& relative) {
    const std::string path = dir.Path() + "/" + relative;
    std::filesystem::remove_all(path);
    std::filesystem::create_directory(path);
}

struct TRecordedPlay {
    const char* Name;
    // Set up the folder before the game starts.
    std::function<void(const TTempDir&)> Before;
    std::function<void(TLiveGame&, const TTempDir&)> Play;
    // A line the recording must hold.
    const char* Holds;
};

void PrintTo(const TRecordedPlay& play, std::ostream* out) {
    *out << play.Name;
}

class RecordedPlay : public ::testing::TestWithParam<TRecordedPlay> {};

TEST_P(RecordedPlay, ReplaysToTheLiveDump) {
    TTempDir dir;
    WriteGame(dir);
    if (GetParam().Before)
        GetParam().Before(dir);
    std::string script, dump;
    {
        TLiveGame live(dir);
        GetParam().Play(live, dir);
        live.End();
        script = live.Script();
        dump = live.Dump();
    }
    EXPECT_NE(script.find(std::string("\n") + GetParam().Holds + "\n"), std::string::npos)
        << script;
    ASSERT_GT(dump.size(), 0u);
    ExpectSameDump(dump, Replayed(script));
}

// Over a paused game no tick runs: each edit typed must still have its own line.
void PausedDialog(TLiveGame& live, const std::vector<TEvent>& typing, int closing) {
    live.Serve();
    live.Ticks(20);
    live.Send({Key(VK::Menu), Key(VK::F2)});
    live.Send(typing);
    live.Send({Key(closing)});
    live.Send({Key(VK::Menu)});
    live.Ticks(20);
}

INSTANTIATE_TEST_SUITE_P(
    Plays, RecordedPlay,
    ::testing::Values(
        TRecordedPlay{"TwoEditsOverAPausedGameCancelled", nullptr,
                      [](TLiveGame& live, const TTempDir&) {
                          PausedDialog(live,
                                       {Key(VK::Tab), Typed("9"), Key(VK::Tab, true), Typed("7")},
                                       VK::Escape);
                      },
                      "dialog set SlowSpeed 7"},
        TRecordedPlay{"ThreeEditsOverAPausedGameConfirmed", nullptr,
                      [](TLiveGame& live, const TTempDir&) {
                          PausedDialog(live,
                                       {Typed("4"), Key(VK::Tab), Typed("8"), Key(VK::Tab),
                                        Key(VK::Tab), Typed("1")},
                                       VK::Return);
                      },
                      "wrote System/BallSpeed/Speed.txt"},
        TRecordedPlay{"OkRefusedByALevelRangeThatCannotBeWritten", nullptr,
                      [](TLiveGame& live, const TTempDir& dir) {
                          live.Ticks(10);
                          MakeFolder(dir, "System/Levels/Levels.txt");
                          live.Send({Key(VK::F2), Typed("4"), Key(VK::Return)});
                          live.Ticks(10);
                          live.Send({Key(VK::Escape)});
                          live.Ticks(10);
                      },
                      "unwritable System/Levels/Levels.txt Invalid file name"},
        TRecordedPlay{"ABestScoreThatCannotBeSaved",
                      [](const TTempDir& dir) {
                          // Balls served upwards into a row of blocks, one broken by each.
                          dir.WriteSettings("-15\r\n25\r\n", "1\r\n1\r\n", "-1000000\r\n");
                      },
                      [](TLiveGame& live, const TTempDir& dir) {
                          // The record's folder is a file by now: its file cannot be replaced.
                          std::filesystem::remove_all(dir.Path() + "/System/Result");
                          dir.Write("System/Result", "");
                          live.Serve();
                          for (int i = 0; i < 100 && live.Game().MaxResult < -1000; ++i) {
                              live.Ticks(40);
                              live.Send({Key(VK::Space)});
                          }
                          EXPECT_GT(live.Game().MaxResult, -1000) << "no level finished";
                          live.Ticks(10);
                      },
                      "unwritable System/Result/MaxResult.txt Path not found"},
        TRecordedPlay{
            "ASettingsFileTheGameMayNotRead",
            [](const TTempDir& dir) {
                std::filesystem::remove(dir.Path() + "/System/BallSpeed/Speed.txt");
                ASSERT_EQ(::mkfifo((dir.Path() + "/System/BallSpeed/Speed.txt").c_str(), 0644), 0);
            },
            [](TLiveGame& live, const TTempDir&) {
                live.Serve();
                live.Ticks(30);
            },
            "noread System/BallSpeed/Speed.txt File access denied"},
        TRecordedPlay{"KeysThatReachTheGameWithoutItsFocus", nullptr,
                      [](TLiveGame& live, const TTempDir&) {
                          live.Serve();
                          live.Ticks(20);
                          live.Send({Focus(false)});
                          live.Ticks(20);
                          live.Send({Key(VK::F3)});
                          live.Ticks(20);
                          live.Send({Focus(false), Key(VK::Escape)});
                      },
                      "active 1\nkey 114"}),
    [](const ::testing::TestParamInfo<TRecordedPlay>& info) { return info.param.Name; });

// A recording of the days before the outcome lines: OK's writes are tried as they come.
TEST(RecordedPlayOfOld, WithoutOutcomeLinesReplaysAsBefore) {
    TTempDir dir;
    WriteGame(dir);
    std::string script, dump;
    {
        TLiveGame live(dir);
        live.Ticks(10);
        live.Send({Key(VK::F2), Typed("4"), Key(VK::Return)});
        live.Ticks(10);
        live.End();
        script = live.Script();
        dump = live.Dump();
    }
    // The outcome lines left out, blank lines in their place so that the others keep their
    // numbers, which the dump shows.
    std::string old;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        old += (line.rfind("writable ", 0) == 0 || line.rfind("wrote ", 0) == 0 ? "" : line) + "\n";
    ASSERT_NE(old, script);
    ExpectSameDump(dump, Replayed(old));
}

// A recording file that takes so many bytes and then fails, as a full disk does.
class TFillingFile : public TRecordFile {
public:
    TFillingFile(const std::string& path, size_t room)
        : TRecordFile(RecordFiles().OpenWriter(path)), FRoom(room) {}

protected:
    long WriteSome(const char* data, size_t size) override {
        if (FRoom == 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t n = std::min(size, FRoom);
        FRoom -= n;
        return TRecordFile::WriteSome(data, n);
    }

private:
    size_t FRoom;
};

TEST(RecordingThatStopsBeingWritable, IsReportedAndReplaysUpToWhereItStopped) {
    TTempDir dir;
    WriteGame(dir);
    TFillingFile script(dir.Path() + "/game.rec", 3000);
    std::string failure, dump;
    TTexts boxes;
    {
        TLiveGame live(dir, &script);
        live.Serve();
        live.Ticks(400);
        failure = live.Recorder->Failure();
        boxes = live.Inner.Boxes;
        live.Send({Key(VK::Escape)});
        dump = live.Dump();
    }
    EXPECT_EQ(failure, "the recording " + dir.Path() + "/game.rec stopped at line " +
                           std::to_string(script.Lines()) + ": No space left on device");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Cannot write the recording game.rec: No space left on device.\n"
                        "Its first " +
                            std::to_string(script.Lines()) +
                            " lines are kept; the game goes on unrecorded.");
    // Cut in the middle of a line: the whole lines before it replay to the live dump, which
    // stopped with them.
    const std::string recorded = dir.Read("game.rec");
    EXPECT_EQ(recorded.size(), 3000u);
    EXPECT_NE(recorded.back(), '\n');
    ExpectSameDump(dump, Replayed(recorded));
}

// The options dialog closed from the keyboard is recorded as a click on its button is.
TEST(RecordedDialog, ClosedByReturnOrEscItIsRecordedAsByAClick) {
    // A click in the middle of a button of the dialog, which stands at 122, 195.
    auto click = [](const TControlRect& r) {
        std::vector<TEvent> events(3);
        const TEvent::TKind kinds[] = {TEvent::MouseMove, TEvent::MouseDown, TEvent::MouseUp};
        for (size_t i = 0; i < events.size(); ++i) {
            events[i].Kind = kinds[i];
            events[i].X = 122 + r.X + r.W / 2;
            events[i].Y = 195 + r.Y + r.H / 2;
            events[i].Button = kinds[i] == TEvent::MouseMove ? 0 : 1;
        }
        return events;
    };
    // F2, a speed typed into the dialog and a tick run, then closed by the given events.
    auto closedBy = [](const std::vector<TEvent>& closing) {
        TTempDir dir;
        WriteGame(dir);
        TLiveGame live(dir);
        live.Send({Key(VK::F2), Typed("7")});
        live.Ticks(1);
        live.Send(closing);
        EXPECT_FALSE(live.Program->Control->IsOpen());
        live.Ticks(1);
        live.End();
        return std::make_pair(live.Script(), live.Dump());
    };
    const auto okClicked = closedBy(click(TControlForm::OKButton));
    EXPECT_NE(okClicked.first.find("\ndialog set SlowSpeed 7\ntick 1\nwritable "),
              std::string::npos)
        << okClicked.first;
    const auto cancelClicked = closedBy(click(TControlForm::CancelButton));
    EXPECT_NE(cancelClicked.first.find("\ndialog set SlowSpeed 7\ntick 1\ndialog cancel\n"),
              std::string::npos)
        << cancelClicked.first;
    EXPECT_EQ(closedBy({Key(VK::Return)}), okClicked);
    EXPECT_EQ(closedBy({Key(VK::Escape)}), cancelClicked);
}

} // namespace
