// The recorder's platform keeps the sounds and error boxes only for a live dump, which takes
// them line by line: a long game recorded without one must not pile them up. The options
// dialog closed from the keyboard is recorded as a click on its button is.
#include "shell/Recorder.h"
#include "engine/headless/HeadlessPlatform.h"
#include "harness/HeadlessGame.h"
#include "options/Options.h"
#include "shell/Program.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using TTexts = std::vector<std::string>;

struct RecordingPlatform : ::testing::TestWithParam<bool> {
    TTempDir Dir;
    THeadlessPlatform Inner;
    std::unique_ptr<TRecordFile> Script, Dump;
    void SetUp() override {
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
        Dir.WriteMap(1, "1\r\n1111111111\r\n");
        Inner.ExePath = Dir.Path() + "/bouncero";
        Inner.FileSystem.CurrentDirectory = BuiltGameDir();
        Script = TRecordFile::Open(Dir.Path() + "/game.rec");
        if (GetParam())
            Dump = TRecordFile::Open(Dir.Path() + "/game.dump");
        ASSERT_TRUE(Script);
    }
};

TEST_P(RecordingPlatform, KeepsSoundsAndBoxesOnlyForALiveDump) {
    const bool dumping = GetParam();
    TRecordingPlatform platform(Inner);
    TProgram program(platform);
    TRecorder recorder(program, platform, *Script, Dump.get());
    for (int i = 0; i < 1000; ++i)
        platform.SoundStarted("Sounds", "Crash");
    platform.ShowMessageBox("Bouncero", "File not found");
    EXPECT_EQ(platform.Sounds.size(), dumping ? 1000u : 0u);
    EXPECT_EQ(recorder.TakeBoxes(), dumping ? TTexts{"File not found"} : TTexts{});
    // Passed on to the real platform all the same.
    EXPECT_EQ(Inner.Boxes, TTexts{"File not found"});
}

// A game recorded while the dialog is opened with F2, a speed typed into it and a tick run,
// then closed by the given events: the recording and the live dump.
struct TRecorded {
    std::string Script, Dump;
};
TRecorded RecordDialogClosedBy(const TTempDir& dir, const std::vector<TEvent>& closing) {
    dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
    THeadlessPlatform inner;
    inner.ExePath = dir.Path() + "/bouncero";
    inner.FileSystem.CurrentDirectory = BuiltGameDir();
    {
        std::unique_ptr<TRecordFile> script = TRecordFile::Open(dir.Path() + "/game.rec");
        std::unique_ptr<TRecordFile> dump = TRecordFile::Open(dir.Path() + "/game.dump");
        TRecordingPlatform platform(inner);
        TProgram program(platform);
        program.App.ModalBlocking = false;
        TRecorder recorder(program, platform, *script, dump.get());
        program.ShowMainWindow();
        TEvent f2;
        f2.Kind = TEvent::KeyDown;
        f2.Key = VK::F2;
        program.App.Dispatch(f2);
        EXPECT_TRUE(program.Control->IsOpen());
        TEvent typed;
        typed.Kind = TEvent::TextInput;
        typed.Text = "7";
        program.App.Dispatch(typed);
        inner.Advance(16);
        program.Game->FrameTick(16, true);
        for (const TEvent& event : closing)
            program.App.Dispatch(event);
        EXPECT_FALSE(program.Control->IsOpen());
        inner.Advance(16);
        program.Game->FrameTick(16, true);
    }
    return {dir.Read("game.rec"), dir.Read("game.dump")};
}

TEST(RecordedDialog, ClosedByReturnOrEscItIsRecordedAsByAClick) {
    TTempDir dir;
    dir.WriteMap(1, "1\r\n1111111111\r\n");
    auto key = [](int vk) {
        TEvent e;
        e.Kind = TEvent::KeyDown;
        e.Key = vk;
        return e;
    };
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
    const TRecorded okClicked = RecordDialogClosedBy(dir, click(TControlForm::OKButton));
    EXPECT_NE(okClicked.Script.find("\ndialog set SlowSpeed 7\ntick 16\ndialog ok\n"),
              std::string::npos)
        << okClicked.Script;
    const TRecorded cancelClicked = RecordDialogClosedBy(dir, click(TControlForm::CancelButton));
    EXPECT_NE(cancelClicked.Script.find("\ndialog set SlowSpeed 7\ntick 16\ndialog cancel\n"),
              std::string::npos)
        << cancelClicked.Script;

    const TRecorded byReturn = RecordDialogClosedBy(dir, {key(VK::Return)});
    EXPECT_EQ(byReturn.Script, okClicked.Script);
    EXPECT_EQ(byReturn.Dump, okClicked.Dump);
    const TRecorded byEsc = RecordDialogClosedBy(dir, {key(VK::Escape)});
    EXPECT_EQ(byEsc.Script, cancelClicked.Script);
    EXPECT_EQ(byEsc.Dump, cancelClicked.Dump);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDump, RecordingPlatform, ::testing::Bool());

} // namespace
