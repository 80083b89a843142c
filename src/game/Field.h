// The playfield's right wall, where every moving thing on it turns or stops: the scoreboard
// takes the display's right 200 pixels and its frame a few more. One home for the ball, the
// paddle, the boss and the level bot alike.
#pragma once

namespace Field {
// A ball at or left of LeftWall has met the left wall, which puts it back at LeftStop; a paddle
// goes no further left than PaddleLeftmost.
constexpr int LeftWall = 2;
constexpr int LeftStop = 4;
constexpr int PaddleLeftmost = 6;
// A sprite of this width at x has reached the right wall of a field this wide once x is at or
// past this.
constexpr int RightWallGap = 204;
// Where the right wall puts a ball it turns back, and the furthest right a paddle goes: two
// pixels inside the wall, so a ball turned back does not meet it again on its next step.
constexpr int RightStopGap = 206;
// A drop from a block (a bomb, a gun, a fruit) falls no further right than this far from the
// display's right edge, so that it falls clear of the scoreboard.
constexpr int DropRightGap = 280;

// Where a new paddle stands: in the middle of the display left of the scoreboard.
constexpr int ScoreboardWidth = 200;
constexpr int PaddleStartX(int displayWidth, int width) {
    return (displayWidth - width - ScoreboardWidth) / 2;
}

constexpr int RightWall(int fieldWidth, int width) {
    return fieldWidth - width - RightWallGap;
}
constexpr int RightStop(int fieldWidth, int width) {
    return fieldWidth - width - RightStopGap;
}
constexpr int DropRightmost(int displayWidth) {
    return displayWidth - DropRightGap;
}
} // namespace Field
