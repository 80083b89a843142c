// Watching a recorded game: the recording played in the real window at its real pace, on a
// scratch copy of the files it carries, the player's own keys and devices left out.
#pragma once

#include "replay/Replay.h"
#include "shell/ForwardingPlatform.h"

#include <string>

// The real platform with every input device quiet: the recording's input states stand in.
class TPlaybackPlatform : public TForwardingPlatform {
public:
    using TForwardingPlatform::TForwardingPlatform;
    // The recording says which ticks run: no catch-up of the pacer's own.
    int TicksDue() override { return 1; }
    bool KeyHeld(int) override { return false; }
    TJoystickState Joystick() override { return {}; }
    TMouseState Mouse() override { return {}; }
    uint64_t ScriptedStates() override { return States; }
    // The pointer stays the player's: the recording steers.
    void SetMouseCaptured(bool) override { Inner.SetMouseCaptured(false); }
    TFileSystem& Files() override { return FFiles; }

    uint64_t States = 0;
    TFileSystem FFiles;
};

// Shows the recording on the platform, whose file system is already pointed at the pictures;
// the recording's files go to scratch (a folder of its own, ending in "/"). Returns the
// program's exit status: 0 after the player's Esc, 1 when the recording cannot be shown (the
// reason in an error box).
int PlayRecording(TPlaybackPlatform& platform, const TReplayScript& script,
                  const std::string& scratch);
