// The level bot: forecasts the ball's flight with the game's own rules of motion, puts the paddle
// where the touch sends the ball the better way, and keeps the paddle from under falling bombs.
#include "harness/LevelBot.h"

#include "engine/Application.h"
#include "engine/Convert.h"
#include "engine/Random.h"
#include "game/Field.h"
#include "game/Game.h"
#include "sprites/Ball.h"
#include "sprites/Block.h"
#include "sprites/Bomb.h"
#include "sprites/GameOver.h"
#include "sprites/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Ticks without a broken block after which the ball is taken to be going round in a loop, and
// let fall once for a fresh serve.
constexpr int64_t LoopTicks = 5000;
// How many touches ahead the way to send the ball on is looked for.
constexpr int SearchDepth = 6;
// How many flights ahead the ways to send the ball on are judged.
constexpr int RateDepth = 4;
// A forecast that meets no block.
constexpr int NoHit = 1 << 30;
// How far ahead the paddle's moves are looked at when bombs fall close by, in ticks: long
// enough to get clear of the widest bomb.
constexpr int MoveHorizon = 20;
// Extra room kept between the paddle and a bomb, in pixels.
constexpr int BombMargin = 4;
} // namespace

TLevelBot::TLevelBot(THeadlessGame& game, uint32_t seed) : FGame(game), FRandom(seed) {}

uint32_t TLevelBot::NextRandom() {
    FRandom = FRandom * 1664525u + 1013904223u;
    return FRandom >> 16;
}

std::vector<TLevelBot::TGhostBlock> TLevelBot::GhostBlocks() const {
    std::vector<TGhostBlock> blocks;
    TSpriteEngine& engine = FGame.Game().DXSpriteEngine;
    for (int i = 0; i < engine.Count(); ++i) {
        TSprite* sprite = engine.Items(i);
        auto* block = sprite->Z() == Field::PlayLayer ? dynamic_cast<TBlock*>(sprite) : nullptr;
        if (!block || block->Dead() || !block->Collidable)
            continue;
        blocks.push_back({block->Left(), block->Top(), block->Right(), block->Bottom(), block->Hits,
                          block->Kind, true});
    }
    return blocks;
}

TLevelBot::TField TLevelBot::Field(const std::vector<TGhostBlock>& blocks) const {
    TGameForm& game = FGame.Game();
    TField field;
    if (TBall* real = game.Balls[1].Get()) {
        field.BallWidth = real->Width;
        field.BallHeight = real->Height;
    }
    field.SurfaceW = game.SurfaceW();
    field.SurfaceH = game.SurfaceH();
    field.DisplayW = game.W();
    field.FastSpeed = game.FastSpeed;
    TPlayer* paddle = game.Player.Get();
    field.PaddleTop = paddle ? paddle->Top() : Field::PaddleY(game.H());
    field.PaddleBottom = paddle ? paddle->Bottom() : field.PaddleTop + 24;
    field.BlocksTop = 1 << 30;
    field.BlocksBottom = -(1 << 30);
    for (const TGhostBlock& block : blocks) {
        if (!block.Alive)
            continue;
        ++field.Alive;
        field.BlocksTop = std::min(field.BlocksTop, block.Top);
        field.BlocksBottom = std::max(field.BlocksBottom, block.Bottom);
    }
    return field;
}

bool TLevelBot::Advance(TBallMotion& ball, std::vector<TGhostBlock>& blocks, TField& field,
                        int& hits) const {
    MoveBall(ball);
    BounceOffWalls(ball, field.BallWidth, field.SurfaceW, field.FastSpeed);
    if (ball.Y > field.SurfaceH)
        return false;
    // The collision check: the ball's box as it is now, the blocks in the order of the sprites.
    const int left = int(ball.X), top = int(ball.Y);
    const int right = left + field.BallWidth, bottom = top + field.BallHeight;
    if (bottom <= field.BlocksTop || top >= field.BlocksBottom)
        return true;
    for (TGhostBlock& block : blocks) {
        if (!block.Alive)
            continue;
        if (block.Left < right && block.Right > left && block.Top < bottom && block.Bottom > top) {
            ++hits;
            block.Hits -= 1;
            if (block.Hits <= 0) {
                block.Alive = false;
                --field.Alive;
            }
            BounceOffBlock(ball, block.Left, block.Right);
            if (BlockDrops(block.Kind))
                ClampDropX(ball, field.DisplayW);
        }
    }
    // The last block gone ends the level: the ball is taken off the field.
    return field.Alive > 0;
}

TLevelBot::TFlight TLevelBot::Forecast(const TBallMotion& start, std::vector<TGhostBlock>& blocks,
                                       int maxTicks, bool stopAtHit, bool keepPath) const {
    TField field = Field(blocks);
    TFlight flight;
    if (keepPath)
        flight.Path.push_back(start);
    TBallMotion ball = start;
    for (int t = 1; t <= maxTicks; ++t) {
        int hits = 0;
        bool inPlay = Advance(ball, blocks, field, hits);
        if (hits > 0 && flight.FirstHit < 0)
            flight.FirstHit = t;
        flight.Hits += hits;
        flight.Ticks = t;
        flight.End = ball;
        if (keepPath)
            flight.Path.push_back(ball);
        if (!inPlay || (stopAtHit && hits > 0))
            break;
        const int top = int(ball.Y);
        if (top + field.BallHeight > field.PaddleTop && top < field.PaddleBottom) {
            flight.ReachesPaddle = true;
            break;
        }
    }
    return flight;
}

bool TLevelBot::Window(const TBallMotion& touch, int dir, int& low, int& high) const {
    TGameForm& game = FGame.Game();
    TPlayer* paddle = game.Player.Get();
    if (!paddle)
        return false;
    const int width = paddle->Width;
    const int lowest = Field::PaddleLeftmost, highest = Field::RightStop(game.SurfaceW(), width);
    const int x = int(touch.X);
    int offLow, offHigh;
    if (game.PaddleMode == 3 || dir == 0) {
        // Anywhere the ball is caught (the sticky paddle holds it wherever it touches).
        offLow = -12;
        offHigh = width - 4;
    } else if (dir < 0) {
        offLow = -12;
        offHigh = PaddleSpotFor(dir, touch.DX, width);
    } else {
        offLow = PaddleSpotFor(dir, touch.DX, width);
        offHigh = width - 4;
    }
    low = std::max(lowest, x - offHigh);
    high = std::min(highest, x - offLow);
    return low <= high;
}

int TLevelBot::TicksToHit(const TBallMotion& touch, int dir, const std::vector<TGhostBlock>& blocks,
                          int depth) const {
    int low, high;
    if (!Window(touch, dir, low, high))
        return NoHit;
    TBallMotion after = touch;
    after.DX = (touch.DX < 0) == (dir < 0) ? touch.DX : Negate32(touch.DX);
    after.DY = Negate32(touch.DY);
    std::vector<TGhostBlock> copy = blocks;
    TFlight flight = Forecast(after, copy, 3000, true, false);
    if (flight.FirstHit >= 0)
        return flight.FirstHit;
    if (!flight.ReachesPaddle || depth <= 1)
        return NoHit;
    const int ticks = flight.Ticks;
    int best = NoHit;
    for (int next : {-1, 1})
        best = std::min(best, TicksToHit(flight.End, next, copy, depth - 1));
    return best >= NoHit ? NoHit : ticks + best;
}

double TLevelBot::BestRate(const TBallMotion& touch, int dir,
                           const std::vector<TGhostBlock>& blocks, int depth, int hitsSoFar,
                           int ticksSoFar) const {
    int low, high;
    if (!Window(touch, dir, low, high))
        return 0;
    TBallMotion after = touch;
    after.DX = (touch.DX < 0) == (dir < 0) ? touch.DX : Negate32(touch.DX);
    after.DY = Negate32(touch.DY);
    std::vector<TGhostBlock> copy = blocks;
    TFlight flight = Forecast(after, copy, 6000, false, false);
    const int allHits = hitsSoFar + flight.Hits;
    const int allTicks = ticksSoFar + flight.Ticks + 1;
    double best = allHits > 0 ? double(allHits) / allTicks : 0;
    if (flight.ReachesPaddle && depth > 1)
        for (int next : {-1, 1})
            best = std::max(best, BestRate(flight.End, next, copy, depth - 1, allHits, allTicks));
    return best;
}

void TLevelBot::Plan(const TBallMotion& now) {
    TGameForm& game = FGame.Game();
    std::vector<TGhostBlock> blocks = GhostBlocks();
    FFlight = Forecast(now, blocks, 6000, false, true);
    FFlightTick = 0;
    FWindowLow = FCatchLow = 0;
    FWindowHigh = FCatchHigh = -1;
    if (!FFlight.ReachesPaddle || !game.Player.Get())
        return;

    // The way to send the ball on at the touch: the one that breaks into the blocks the fastest,
    // in block hits per tick over its flight and, sending the ball on the best ways at the
    // touches after, over the flights after that. When no way hits anything within those, the
    // one that reaches a block the soonest, looking further ahead. Between equals chance
    // decides, so that a ball going round without hitting anything soon goes another way.
    const TBallMotion& touch = FFlight.Path.back();
    const double rates[2] = {BestRate(touch, -1, blocks, RateDepth, 0, 0),
                             BestRate(touch, 1, blocks, RateDepth, 0, 0)};
    int dir = NextRandom() % 2 ? -1 : 1;
    if (std::max(rates[0], rates[1]) > 0) {
        if (rates[0] != rates[1])
            dir = rates[0] > rates[1] ? -1 : 1;
    } else {
        int ticks[2] = {NoHit, NoHit};
        for (int depth = 2; depth <= SearchDepth; ++depth) {
            ticks[0] = TicksToHit(touch, -1, blocks, depth);
            ticks[1] = TicksToHit(touch, 1, blocks, depth);
            if (std::min(ticks[0], ticks[1]) < NoHit)
                break;
        }
        if (ticks[0] != ticks[1])
            dir = ticks[0] < ticks[1] ? -1 : 1;
    }
    if (!Window(touch, dir, FWindowLow, FWindowHigh))
        Window(touch, -dir, FWindowLow, FWindowHigh);
    Window(touch, 0, FCatchLow, FCatchHigh);
}

void TLevelBot::PlanRelease() {
    TGameForm& game = FGame.Game();
    TPlayer* paddle = game.Player.Get();
    TBall* ball = game.Balls[1].Get();
    if (!paddle || !ball)
        return;
    const int lowest = Field::PaddleLeftmost,
              highest = Field::RightStop(game.SurfaceW(), paddle->Width);
    const std::vector<TGhostBlock> blocks = GhostBlocks();
    int bestX = int(paddle->X), bestHits = -1, bestFirst = 0;
    for (int k = -12; k <= 12; ++k) {
        const int px = std::clamp(int(paddle->X) + 15 * k, lowest, highest);
        TBallMotion start;
        start.X = double(ball->HoldOffset + px);
        start.Y = paddle->Y - ball->Height;
        // A ball hanging over a wall would turn at every tick: not a place to let it go.
        if (start.X <= Field::LeftWall || start.X >= Field::RightWall(game.SurfaceW(), ball->Width))
            continue;
        start.DX = -ball->DX;
        start.DY = -game.SlowSpeed;
        std::vector<TGhostBlock> copy = blocks;
        TFlight flight = Forecast(start, copy, 6000, false, false);
        const int first = flight.FirstHit < 0 ? 1 << 30 : flight.FirstHit;
        if (flight.Hits > bestHits || (flight.Hits == bestHits && first < bestFirst)) {
            bestX = px;
            bestHits = flight.Hits;
            bestFirst = first;
        }
    }
    FReleaseAt = bestX;
}

void TLevelBot::FindBombs() {
    FBombs.clear();
    TGameForm& game = FGame.Game();
    TPlayer* paddle = game.Player.Get();
    if (!paddle)
        return;
    // Bombs lie in the drops' layer (with the fruit), and the draw list is in the order of Z: only
    // that stretch of it is looked at, the frame alone has hundreds of sprites.
    TSpriteEngine& engine = game.DXSpriteEngine;
    int first = 0, last = engine.DrawCount();
    while (first < last) {
        const int middle = (first + last) / 2;
        if (engine.DrawItems(middle)->Z() < Field::DropLayer)
            first = middle + 1;
        else
            last = middle;
    }
    for (int i = first; i < engine.DrawCount() && engine.DrawItems(i)->Z() == Field::DropLayer;
         ++i) {
        auto* bomb = dynamic_cast<TBomb*>(engine.DrawItems(i));
        if (!bomb || bomb->Dead() || !bomb->Collidable)
            continue;
        // Only a bomb that can reach the paddle within the look ahead matters now.
        if (bomb->Bottom() + 2 * MoveHorizon < paddle->Top() || bomb->Top() >= paddle->Bottom())
            continue;
        FBombs.push_back({bomb->Left(), bomb->Top(), bomb->Right(), bomb->Bottom(), 0, 0, true});
    }
}

bool TLevelBot::BombAt(int t, int x) const {
    if (FBombs.empty())
        return false;
    TGameForm& game = FGame.Game();
    TPlayer* paddle = game.Player.Get();
    if (!paddle)
        return false;
    const int top = paddle->Top(), bottom = paddle->Bottom(), width = paddle->Width;
    for (const TGhostBlock& bomb : FBombs) {
        if (!(bomb.Left < x + width + BombMargin && bomb.Right + BombMargin > x))
            continue;
        // The paddle's check may see the bomb before or after the bomb's own step of the tick.
        for (int step : {t - 1, t}) {
            const int y = bomb.Top + 2 * std::max(step, 0);
            if (y >= game.H() + 20 + 2)
                continue;
            if (y < bottom && y + (bomb.Bottom - bomb.Top) > top)
                return true;
        }
    }
    return false;
}

int TLevelBot::TPaddleMoves::Next(int x, int move) const {
    if (move < 0)
        return std::max(x - Step, Lowest);
    if (move > 0)
        return std::min(x + Step, Highest);
    return x;
}

TLevelBot::TMoveOrder TLevelBot::MoveOrder(const TPaddleMoves& moves, int low, int high) {
    if (low > high)
        return {0, 1, -1};
    // Toward the reachable position nearest the middle of the wanted ones (the paddle moves by
    // whole steps).
    const int centre = (low + high) / 2;
    const int steps = int(std::lround(double(centre - moves.Start) / moves.Step));
    const int target = std::clamp(moves.Start + steps * moves.Step, moves.Lowest, moves.Highest);
    if (target > moves.Start)
        return {1, 0, -1};
    if (target < moves.Start)
        return {-1, 0, 1};
    return {0, 1, -1};
}

bool TLevelBot::LikedMoveClear(const TPaddleMoves& moves, int liked, int touch, int low,
                               int high) const {
    // The liked move first, then the ones that head for the wanted positions.
    int x = moves.Start;
    for (int t = 1; t <= MoveHorizon; ++t) {
        int move = 0;
        if (low <= high)
            move = x < low ? 1 : x > high ? -1 : 0;
        if (t == 1)
            move = liked;
        x = moves.Next(x, move);
        if (BombAt(t, x) || (touch == t && low <= high && (x < low || x > high)))
            return false;
    }
    return true;
}

TLevelBot::TTickGrid<char> TLevelBot::Reachable(const TPaddleMoves& moves) {
    TTickGrid<char> reach(size_t(MoveHorizon) + 1, std::vector<char>(size_t(moves.Span())));
    reach[0][moves.Index(moves.Start)] = 1;
    for (int t = 0; t < MoveHorizon; ++t)
        for (int i = 0; i < moves.Span(); ++i)
            if (reach[size_t(t)][size_t(i)])
                for (int move : {-1, 0, 1})
                    reach[size_t(t) + 1][moves.Index(moves.Next(moves.Lowest + i, move))] = 1;
    return reach;
}

TLevelBot::TTickGrid<int> TLevelBot::ClearTicks(const TPaddleMoves& moves,
                                                const TTickGrid<char>& reach, int touch, int low,
                                                int high) const {
    const int horizon = MoveHorizon;
    const bool window = touch >= 1 && touch <= horizon && low <= high;
    TTickGrid<int> depth(size_t(horizon) + 2, std::vector<int>(size_t(moves.Span())));
    for (int t = horizon; t >= 1; --t) {
        for (int i = 0; i < moves.Span(); ++i) {
            if (!reach[size_t(t)][size_t(i)])
                continue;
            const int x = moves.Lowest + i;
            int d;
            if (BombAt(t, x) || (window && t == touch && (x < low || x > high)))
                d = t - 1;
            else if (t == horizon)
                d = horizon;
            else {
                d = t;
                for (int move : {-1, 0, 1})
                    d = std::max(d, depth[size_t(t) + 1][moves.Index(moves.Next(x, move))]);
            }
            depth[size_t(t)][size_t(i)] = d;
        }
    }
    return depth;
}

int TLevelBot::LongestClearMove(const TPaddleMoves& moves, const TMoveOrder& order,
                                const TTickGrid<int>& depth) {
    int best = order[0], bestDepth = -1;
    for (int move : order) {
        int d = depth[1][moves.Index(moves.Next(moves.Start, move))];
        if (d > bestDepth) {
            best = move;
            bestDepth = d;
        }
    }
    return best;
}

int TLevelBot::ChooseMove(int touch, int low, int high, int catchLow, int catchHigh) const {
    TGameForm& game = FGame.Game();
    TPlayer* paddle = game.Player.Get();
    if (!paddle)
        return 0;
    const TPaddleMoves moves{Field::PaddleLeftmost,
                             Field::RightStop(game.SurfaceW(), paddle->Width), int(paddle->X),
                             game.GameSpeed};
    const TMoveOrder order = MoveOrder(moves, low, high);
    // Most of the time the liked move and the ones after it meet no bomb: no need to search.
    if (FBombs.empty() || LikedMoveClear(moves, order[0], touch, low, high))
        return order[0];
    // The wanted positions first, then any that still catch the ball, then only safety.
    const TTickGrid<char> reach = Reachable(moves);
    const int windows[2][2] = {{low, high}, {catchLow, catchHigh}};
    for (const auto& window : windows) {
        if (window[0] > window[1])
            continue;
        const TTickGrid<int> depth = ClearTicks(moves, reach, touch, window[0], window[1]);
        for (int move : order)
            if (depth[1][moves.Index(moves.Next(moves.Start, move))] == MoveHorizon)
                return move;
    }
    // A move safe all along if there is one, else the one that stays out of the bombs' way the
    // longest.
    return LongestClearMove(moves, order, ClearTicks(moves, reach, touch, 0, -1));
}

void TLevelBot::Steer(int move) {
    if (move < 0) {
        FGame.Release(isRight);
        FGame.Press(isLeft);
    } else if (move > 0) {
        FGame.Release(isLeft);
        FGame.Press(isRight);
    } else {
        FGame.Release(isLeft);
        FGame.Release(isRight);
    }
}

bool TLevelBot::MoveTick() {
    // Drawing is nearly all of a tick's time on the headless platform, and nothing in play
    // reads it back.
    return FGame.TickUndrawn(16);
}

void TLevelBot::Step() {
    TGameForm& game = FGame.Game();
    if (game.BrokenCount != FLastBroken) {
        FLastBroken = game.BrokenCount;
        FQuietTicks = 0;
    } else {
        ++FQuietTicks;
    }

    // The phases: dismiss the game-over panel, bring in a new paddle, serve.
    if (game.GameOverShown) {
        FGame.Key(VK::Space);
    } else if (!game.PlayerReady) {
        bool panelLeaving = false;
        TSpriteEngine& engine = game.DXSpriteEngine;
        for (int i = 0; i < engine.Count(); ++i)
            if (auto* panel = dynamic_cast<TGameOver*>(engine.Items(i)); panel && !panel->Dead())
                panelLeaving = true;
        // The panel brings the paddle itself once it has gone.
        if (!panelLeaving)
            FGame.Key(VK::Space);
    } else if (game.Playing && game.BlockCount > 0 && !game.BallInPlay) {
        FGame.Key(VK::Space);
        FFlight = {};
        // A fresh ball: a loop, if there was one, is broken.
        FDropBall = false;
        FQuietTicks = 0;
    }

    TPlayer* paddle = game.Player.Get();
    TBall* ball = game.BallInPlay ? game.Balls[1].Get() : nullptr;
    FindBombs();
    int move = 0;
    if (paddle && game.Playing) {
        const int width = paddle->Width;
        if (ball && game.BallMode == 2) {
            // Held on the sticky paddle: carry it to where its release hits most, let it go.
            if (FReleaseAt < 0)
                PlanRelease();
            ++FHeldTicks;
            if (int(paddle->X) == FReleaseAt || FHeldTicks > 120) {
                FGame.Key(VK::Space);
                FReleaseAt = -1;
                FHeldTicks = 0;
            } else {
                move = ChooseMove(-1, FReleaseAt, FReleaseAt);
            }
        } else if (ball) {
            FReleaseAt = -1;
            FHeldTicks = 0;
            const TBallMotion now = ball->Motion();
            if (FFlightTick + 1 < FFlight.Path.size() && FFlight.Path[FFlightTick + 1] == now)
                ++FFlightTick;
            else
                Plan(now);
            if (FQuietTicks > LoopTicks && game.LifeEnergy > 300)
                FDropBall = true;
            const int touch = int(FFlight.Path.size() - 1 - FFlightTick);
            if (FDropBall) {
                // Going round in a loop: keep away from the ball and let it fall.
                const int far = ball->X < game.SurfaceW() / 2 - 100 ? game.SurfaceW() : 0;
                move = ChooseMove(-1, far, far);
            } else if (FFlight.ReachesPaddle && FWindowLow <= FWindowHigh) {
                move = ChooseMove(touch, FWindowLow, FWindowHigh, FCatchLow, FCatchHigh);
            } else {
                // No touch foreseen yet: stay under the ball.
                const double x = FFlight.ReachesPaddle ? FFlight.Path.back().X : ball->X;
                const int centre = int(x) + ball->Width / 2 - width / 2;
                move = ChooseMove(-1, centre - 10, centre + 10);
            }
        } else {
            const int centre = Field::PaddleStartX(game.SurfaceW(), width);
            move = ChooseMove(-1, centre - 20, centre + 20);
        }
    }
    Steer(move);
    RunTick();
}

std::vector<TBallMotion> TLevelBot::Foresee(int maxTicks) const {
    TGameForm& game = FGame.Game();
    TBall* ball = game.BallInPlay ? game.Balls[1].Get() : nullptr;
    if (!ball)
        return {};
    std::vector<TGhostBlock> blocks = GhostBlocks();
    return Forecast(ball->Motion(), blocks, maxTicks, false, true).Path;
}

void TLevelBot::RunTick() {
    if (DrawFrames)
        FGame.Tick();
    else
        MoveTick();
}

TLevelRun PlayLevel(int level, const std::string& map, const std::string& speed, int64_t tickBudget,
                    bool drawFrames, const std::string& pictureDir,
                    const TLevelProgress& progress) {
    TLevelRun run;
    // A fresh program's random sequence, so that a level plays the same whatever ran before.
    RandSeed = 0;
    TTempDir dir;
    // The level is followed by a copy of itself, so that finishing it shows as a change of level.
    dir.WriteSettings(speed, IntToStr(level) + "\r\n" + IntToStr(level + 1) + "\r\n", "0\r\n");
    dir.WriteMap(level, map);
    dir.WriteMap(level + 1, map);
    THeadlessGame game(dir.Path(), pictureDir.empty() ? BuiltGameDir() : pictureDir);
    game.Start();
    TGameForm& form = game.Game();
    auto boxes = [&] {
        for (std::string& box : game.TakeBoxes())
            run.Boxes.push_back(std::move(box));
        return !run.Boxes.empty();
    };
    if (boxes())
        return run;

    TLevelBot bot(game);
    bot.DrawFrames = drawFrames;
    // The start logo goes; play starts when it has left and the blocks are laid out.
    game.Key(VK::Space);
    for (int i = 0; i < 5000 && !(form.Playing && form.BlockCount > 0); ++i)
        bot.RunTick();
    if (boxes() || form.BlockCount == 0)
        return run;
    run.BlockCount = form.BlockCount;

    int32_t lives = form.Lives;
    bool ballInPlay = false, gameOver = false;
    while (run.Ticks < tickBudget) {
        bot.Step();
        ++run.Ticks;
        if (form.Level != level) {
            run.Finished = true;
            break;
        }
        if (boxes())
            break;
        if (ballInPlay && !form.BallInPlay)
            ++run.BallsLost;
        ballInPlay = form.BallInPlay;
        if (form.GameOverShown && !gameOver) {
            ++run.GameOvers;
            ++run.LivesLost;
        } else if (form.Lives < lives) {
            run.LivesLost += lives - form.Lives;
        }
        gameOver = form.GameOverShown;
        lives = form.Lives;
        if (progress && run.Ticks % LevelProgressTicks == 0) {
            run.Broken = form.BrokenCount;
            if (!progress(run)) {
                run.Stopped = true;
                break;
            }
        }
    }
    run.Score = form.Score;
    run.Broken = form.BrokenCount;
    run.LifeEnergy = form.LifeEnergy;
    run.GunEnergy = form.GunEnergy;
    if (TPlayer* paddle = form.Player.Get())
        run.PaddleX = paddle->X;
    if (TBall* ball = form.Balls[1].Get()) {
        run.BallX = ball->X;
        run.BallY = ball->Y;
    }
    return run;
}
