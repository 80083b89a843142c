// A simple player for the headless game, to show that a level can be finished: it keeps the
// ball on the paddle, picks which way each bounce sends the ball, and keeps out from under bombs.
#pragma once

#include "harness/HeadlessGame.h"
#include "sprites/Ball.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How one level went for the bot.
struct TLevelRun {
    bool Finished = false;
    int64_t Ticks = 0; // from the layout of the blocks to the end of the level (or the budget)
    int32_t BlockCount = 0;
    int BallsLost = 0;
    int LivesLost = 0;
    int GameOvers = 0;
    bool Stopped = false; // the progress callback stopped the run before its end
    // The game at the end of the run.
    int32_t Score = 0;
    int32_t Broken = 0; // blocks broken of the level on the field
    int32_t LifeEnergy = 0, GunEnergy = 0;
    double PaddleX = 0, BallX = 0, BallY = 0;
    std::vector<std::string> Boxes; // error boxes the game showed
};

// The bot: one decision per tick, made from what the game shows (sprites and fields).
class TLevelBot {
public:
    explicit TLevelBot(THeadlessGame& game, uint32_t seed = 1);

    // Presses what this tick needs (keys and steering states), then runs the tick.
    void Step();
    // Whether the ticks draw their frames as the game's frame tick does; without, they run only
    // its moves, which is all that play depends on, many times faster.
    bool DrawFrames = false;
    // Runs one tick with the keys and states as they are.
    void RunTick();
    // The flight of the ball in play as the bot foresees it from now, by the game's own rules of
    // motion: the ball's place and steps now and at each tick after, up to the tick it reaches
    // the paddle's height or leaves play, or maxTicks. Empty with no ball in play.
    std::vector<TBallMotion> Foresee(int maxTicks) const;

private:
    // A block as the bot's forecast sees it.
    struct TGhostBlock {
        int Left, Top, Right, Bottom;
        int32_t Hits, Kind;
        bool Alive;
    };
    // The forecast of a flight: where the ball is at each tick until it reaches the paddle.
    struct TFlight {
        std::vector<TBallMotion> Path; // when kept: Path[0] is the start, Path[t] tick t
        TBallMotion End;               // where the flight ends
        int Ticks = 0;                 // how long it lasts
        bool ReachesPaddle = false;    // End is then the state at the touch
        int Hits = 0;                  // block hits on the way
        int FirstHit = -1;             // tick of the first one
    };

    THeadlessGame& FGame;
    uint32_t FRandom;
    // The flight being followed, the tick of it that is now, and the paddle positions that send
    // the ball the chosen way at the touch.
    TFlight FFlight;
    size_t FFlightTick = 0;
    int FWindowLow = 0, FWindowHigh = -1;
    // The paddle positions that catch the ball at all.
    int FCatchLow = 0, FCatchHigh = -1;
    // A held ball: the paddle position chosen for its release, and how long it has waited.
    int FReleaseAt = -1;
    int FHeldTicks = 0;
    // Ticks since a block last broke, to notice a ball stuck in a loop.
    int64_t FQuietTicks = 0;
    int32_t FLastBroken = 0;
    bool FDropBall = false;
    // The bombs falling close above the paddle now, as boxes.
    std::vector<TGhostBlock> FBombs;

    uint32_t NextRandom();
    // One frame tick without the drawing.
    bool MoveTick();
    // The blocks standing now, as the forecast sees them.
    std::vector<TGhostBlock> GhostBlocks() const;
    // What a forecast needs of the field: sizes, speeds, the paddle's height, and the band the
    // standing blocks lie in.
    struct TField {
        int BallWidth = 16, BallHeight = 16;
        int SurfaceW = 0, SurfaceH = 0, DisplayW = 0;
        int32_t FastSpeed = 0;
        int PaddleTop = 0, PaddleBottom = 0;
        int BlocksTop = 0, BlocksBottom = 0;
        int Alive = 0;
    };
    TField Field(const std::vector<TGhostBlock>& blocks) const;
    // Moves the forecast ball one tick as the game moves the real one, hitting the blocks;
    // false when the ball leaves play (lost, or the last block broken).
    bool Advance(TBallMotion& ball, std::vector<TGhostBlock>& blocks, TField& field,
                 int& hits) const;
    // Follows the ball from a state until it reaches the paddle's height, is lost, or maxTicks
    // (or, with stopAtHit, it hits a block); keepPath keeps every tick's state.
    TFlight Forecast(const TBallMotion& start, std::vector<TGhostBlock>& blocks, int maxTicks,
                     bool stopAtHit, bool keepPath) const;
    // The paddle positions from which a touch sends the ball the way dir (-1 left, 1 right):
    // the paddle's edge zones turn the ball that way, its middle keeps the ball's way; dir 0:
    // wherever the ball is caught.
    bool Window(const TBallMotion& touch, int dir, int& low, int& high) const;
    // Ticks from a touch until the ball first hits a block when sent the way dir, and the best
    // way at each of the touches after, up to depth touches in all (NoHit when none does).
    int TicksToHit(const TBallMotion& touch, int dir, const std::vector<TGhostBlock>& blocks,
                   int depth) const;
    // The best rate of block hits per tick over up to depth flights, the first sent the way dir
    // from the touch, counting the hits and ticks so far.
    double BestRate(const TBallMotion& touch, int dir, const std::vector<TGhostBlock>& blocks,
                    int depth, int hitsSoFar, int ticksSoFar) const;
    // Plans the current flight: the touch, the way to send the ball on, the paddle window.
    void Plan(const TBallMotion& now);
    // Chooses the paddle position from which a held ball is best released.
    void PlanRelease();
    // Finds the bombs that can reach the paddle within the look ahead (FBombs).
    void FindBombs();
    // Whether the paddle at x would touch a bomb t ticks from now.
    bool BombAt(int t, int x) const;
    // The move (-1 left, 0 none, 1 right) this tick, given the wanted paddle positions at tick
    // touch (or none) and those that at least catch the ball, keeping out of the way of bombs.
    int ChooseMove(int touch, int low, int high, int catchLow = 0, int catchHigh = -1) const;
    // Where the paddle can stand, where it stands now, and how far a move takes it.
    struct TPaddleMoves {
        int Lowest, Highest, Start, Step;
        int Next(int x, int move) const;
        int Span() const { return Highest - Lowest + 1; }
        size_t Index(int x) const { return size_t(x - Lowest); }
    };
    // The three moves, the most liked first.
    using TMoveOrder = std::array<int, 3>;
    // A value for each tick of the look ahead and each position the paddle can stand in.
    template <class T> using TTickGrid = std::vector<std::vector<T>>;
    // The moves in the order they are liked: toward the wanted positions [low, high], if any.
    static TMoveOrder MoveOrder(const TPaddleMoves& moves, int low, int high);
    // Whether the liked move, and heading for [low, high] after it, meets no bomb over the look
    // ahead and stands in [low, high] at the touch.
    bool LikedMoveClear(const TPaddleMoves& moves, int liked, int touch, int low, int high) const;
    // Which positions the paddle can be in after t moves.
    static TTickGrid<char> Reachable(const TPaddleMoves& moves);
    // How many ticks the paddle can go on from each reachable (t, x) without a bomb, standing in
    // [low, high] at the touch (when low <= high); MoveHorizon means all the way.
    TTickGrid<int> ClearTicks(const TPaddleMoves& moves, const TTickGrid<char>& reach, int touch,
                              int low, int high) const;
    // The move, in order of liking, that goes on without a bomb the longest.
    static int LongestClearMove(const TPaddleMoves& moves, const TMoveOrder& order,
                                const TTickGrid<int>& depth);
    // Holds the steering state of the move.
    void Steer(int move);
};

// Told of a run as it goes (its ticks, blocks, broken blocks and balls lost so far), every
// LevelProgressTicks ticks of play: false stops the run there.
using TLevelProgress = std::function<bool(const TLevelRun& soFar)>;
constexpr int64_t LevelProgressTicks = 500;

// Plays one level from its start on a game of its own: the map text is the level's map, speed
// the content of Speed.txt. Pictures come from pictureDir, by default BuiltGameDir().
// drawFrames: see TLevelBot.
TLevelRun PlayLevel(int level, const std::string& map, const std::string& speed,
                    int64_t tickBudget = 200000, bool drawFrames = false,
                    const std::string& pictureDir = std::string(),
                    const TLevelProgress& progress = {});
