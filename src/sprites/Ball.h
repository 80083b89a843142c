// The ball: bounces off walls, blocks and paddle, breaks blocks, is lost at the bottom.
#pragma once

#include "engine/SpriteEngine.h"

#include <cstdint>

// Where a ball is and how far it goes each tick. The rules of its flight below are the one
// home of the ball's motion: the ball follows them, and so does the level bot's forecast.
struct TBallMotion {
    double X = 0, Y = 0;
    int32_t DX = 0, DY = 0;
    bool operator==(const TBallMotion&) const = default;
};

// The step of a ball in flight.
void MoveBall(TBallMotion& ball);
// The walls, for a ball width wide on a field fieldWidth wide: the left and right walls turn it
// back and put it just inside; the top sends it down at the fast speed, either way at the fast
// speed across. Returns whether the ball met the top (it ticks there).
bool BounceOffWalls(TBallMotion& ball, int width, int fieldWidth, int32_t fastSpeed);
// The bounce off a block the ball touches, whose box runs from left to right: from its side when
// the ball's X is at or left of its left edge or at or right of its right edge, else from its top
// or bottom.
void BounceOffBlock(TBallMotion& ball, int left, int right);
// Whether a block of this kind drops something when hit (a bomb, a gun, a fruit): the drop then
// falls from the ball's place, kept clear of the right wall (ClampDropX), and the ball moves
// there too.
bool BlockDrops(int32_t kind);
void ClampDropX(TBallMotion& ball, int displayWidth);
// The bounce off the paddle, whose box runs from left to right: a ball less than PaddleEdge
// pixels from an end leaves toward that end, anywhere else it keeps its way across; it always
// turns back.
constexpr int PaddleEdge = 16;
void BounceOffPaddle(TBallMotion& ball, int left, int right);
// The other way round, for a paddle width wide and a ball at a whole X with a step dx across
// (not 0: a ball going straight up or down keeps going so):
// where the ball must meet the paddle (its X minus the paddle's left) for the bounce to send it
// the way dir (-1 left, 1 right). One end of the range is open: dir -1 gives the highest place,
// dir 1 the lowest.
int PaddleSpotFor(int dir, int32_t dx, int width);

// The ball of a serve.
class TBall : public TImageSprite {
public:
    explicit TBall(TSpriteEngine& engine);
    int32_t DX = 0;
    int32_t DY = 0;
    // The ball's place and steps, and setting them back.
    TBallMotion Motion() const { return {X, Y, DX, DY}; }
    void SetMotion(const TBallMotion& motion);
    long double HoldOffset = 0; // while held: its X minus the paddle's X
    void OnMove(int LagCount) override;
    void OnCollision(TSprite* Other, bool& Done) override;
    const char* ClassName() const override { return "TBall"; }
};
