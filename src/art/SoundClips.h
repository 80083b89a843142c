// The makers of the game's sound clips, one per clip; Art::Sounds puts them into their lists.
#pragma once

#include "engine/Wave.h"

namespace SoundClips {
// A block breaking: a crunchy burst with a decaying tail (16-bit, 1.09 s).
TWave Crash();
// The ball's bounce: a short bright click (8-bit, 0.03 s).
TWave Tick();
// Gun 1: a light zap (8-bit, 0.16 s).
TWave Shoot001();
// Gun 2: a brighter, longer zap (8-bit, 0.29 s).
TWave Shoot002();
// Gun 3: the long heavy beam (8-bit, 1.59 s).
TWave Shoot003();
// Gun 4: the twin guns' double shot (8-bit, 0.35 s).
TWave Shoot004();
} // namespace SoundClips
