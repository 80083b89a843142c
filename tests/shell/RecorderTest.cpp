// The recorder's platform keeps the sounds and error boxes only for a live dump, which takes
// them line by line: a long game recorded without one must not pile them up.
#include "shell/Recorder.h"
#include "engine/headless/HeadlessPlatform.h"
#include "harness/HeadlessGame.h"
#include "shell/Program.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using TTexts = std::vector<std::string>;

struct RecordingPlatform : ::testing::TestWithParam<bool> {
    TTempDir Dir;
    THeadlessPlatform Inner;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> Script{nullptr, &std::fclose};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> Dump{nullptr, &std::fclose};
    void SetUp() override {
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
        Dir.WriteMap(1, "1\r\n1111111111\r\n");
        Inner.ExePath = Dir.Path() + "/bouncero";
        Inner.FileSystem.CurrentDirectory = BuiltGameDir();
        Script.reset(std::fopen((Dir.Path() + "/game.rec").c_str(), "w"));
        if (GetParam())
            Dump.reset(std::fopen((Dir.Path() + "/game.dump").c_str(), "w"));
        ASSERT_TRUE(Script);
    }
};

TEST_P(RecordingPlatform, KeepsSoundsAndBoxesOnlyForALiveDump) {
    const bool dumping = GetParam();
    TRecordingPlatform platform(Inner);
    TProgram program(platform);
    TRecorder recorder(program, platform, Script.get(), Dump.get());
    for (int i = 0; i < 1000; ++i)
        platform.SoundStarted("Sounds", "Crash");
    platform.ShowMessageBox("Bouncero", "File not found");
    EXPECT_EQ(platform.Sounds.size(), dumping ? 1000u : 0u);
    EXPECT_EQ(recorder.TakeBoxes(), dumping ? TTexts{"File not found"} : TTexts{});
    // Passed on to the real platform all the same.
    EXPECT_EQ(Inner.Boxes, TTexts{"File not found"});
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDump, RecordingPlatform, ::testing::Bool());

} // namespace
