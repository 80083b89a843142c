// The playfield's rule numbers: its walls, where every moving thing on it turns or stops (the
// scoreboard takes the display's right 200 pixels and its frame a few more), where the paddle
// stands, and the draw layers its sprites share. One home for the game's sprites, the level
// bot, the level checker and the tests alike.
#pragma once

namespace Field {
// The display of play, whatever size the window shows it at.
constexpr int DisplayWidth = 800;
constexpr int DisplayHeight = 600;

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

// Where the paddle stands: this far above the display's bottom edge (at 520 on the display of
// play). Every paddle stands there, a new one and one put back at a level change, and the
// level bot and the level checker reckon with it there.
constexpr int PaddleLift = 80;
constexpr int PaddleY(int displayHeight) {
    return displayHeight - PaddleLift;
}

// The draw layers (Z, higher drawn on top) that more than one kind of sprite shares: the drops
// from blocks (bombs and fruit), the layer of play (balls, blocks, the boss and a new paddle)
// and the panels' (the help and game-over panels, the scoreboard's cells, and the paddle from
// its first level change on). The level bot finds blocks and bombs by their layer.
constexpr int DropLayer = 8;
constexpr int PlayLayer = 10;
constexpr int PanelLayer = 30;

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
