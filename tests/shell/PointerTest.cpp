// The pointer follows the pause: captured and hidden while the game runs, free and shown while
// Alt has paused it, so the player can always get it back.
#include "engine/Platform.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

TEST(Pointer, AltPauseGivesThePointerBackAndResumingTakesIt) {
    TTempDir dir;
    dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
    dir.WriteMap(1, "1\r\n1111111111\r\n");
    THeadlessGame run(dir.Path(), BuiltGameDir());
    run.Start();
    EXPECT_TRUE(run.Platform.MouseCaptured);
    EXPECT_FALSE(run.Platform.CursorVisible);

    run.Key(VK::Menu);
    EXPECT_FALSE(run.Game().DXTimer.Enabled());
    EXPECT_FALSE(run.Platform.MouseCaptured);
    EXPECT_TRUE(run.Platform.CursorVisible);

    // Other keys while paused leave the pointer free.
    run.Key(VK::F3);
    EXPECT_FALSE(run.Platform.MouseCaptured);

    run.Key(VK::Menu);
    EXPECT_TRUE(run.Game().DXTimer.Enabled());
    EXPECT_TRUE(run.Platform.MouseCaptured);
    EXPECT_FALSE(run.Platform.CursorVisible);
}

} // namespace
