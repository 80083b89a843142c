// The frame tick on two fixed scenes of a real game, beside SDL's own software renderer drawing
// the same pictures and the floor of clearing and copying one frame; counts allocations per tick.
#include "BenchCommon.h"
#include "engine/FileSystem.h"
#include "engine/Random.h"
#include "game/Game.h"
#include "harness/HeadlessGame.h"
#include "shell/Recorder.h"
#include "sprites/Ball.h"
#include "sprites/Block.h"
#include "sprites/Bomb.h"
#include "sprites/Bonus.h"
#include "sprites/Boss.h"
#include "sprites/Guns.h"
#include "sprites/Laser.h"
#include "sprites/Player.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Counting allocator: every allocation made while a tick runs is counted.

namespace {
std::atomic<bool> GCounting{false};
std::atomic<long> GAllocations{0};

void* Allocate(std::size_t size) {
    if (GCounting.load(std::memory_order_relaxed))
        GAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (GCounting.load(std::memory_order_relaxed))
        GAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = std::max(std::size_t(align), sizeof(void*));
    std::size_t rounded = (std::max<std::size_t>(size, 1) + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded))
        return p;
    throw std::bad_alloc();
}

// Allocations counted while one call runs.
template <class F> long CountAllocations(F&& f) {
    long before = GAllocations.load(std::memory_order_relaxed);
    GCounting.store(true, std::memory_order_relaxed);
    f();
    GCounting.store(false, std::memory_order_relaxed);
    return GAllocations.load(std::memory_order_relaxed) - before;
}
} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr int FrameWidth = 800, FrameHeight = 600;
constexpr int LagCount = 16;
// Ticks the busy scene runs before it is put back as it was; short enough that nothing in it
// reaches anything it would change.
constexpr int BusyCycle = 16;

// ---------------------------------------------------------------------------------------------
// SDL's software renderer drawing the pictures a scene draws, at the same places, in Z order.

struct TSdlDraw {
    const TPictureCollectionItem* Item;
    SDL_Rect Src;
    SDL_Rect Dst;
};

class TSdlBaseline {
public:
    explicit TSdlBaseline(TGameForm& game) {
        FTarget =
            SDL_CreateRGBSurfaceWithFormat(0, FrameWidth, FrameHeight, 16, SDL_PIXELFORMAT_RGB565);
        FRenderer = FTarget ? SDL_CreateSoftwareRenderer(FTarget) : nullptr;
        if (!FRenderer)
            throw std::runtime_error(std::string("SDL software renderer: ") + SDL_GetError());
        TSpriteEngine& engine = game.DXSpriteEngine;
        const int w = engine.Surface->Width, h = engine.Surface->Height;
        // The same choice as the engine's draw pass: box on the surface, a frame to draw.
        for (int i = 0; i < engine.DrawCount(); ++i) {
            auto* sprite = dynamic_cast<TImageSprite*>(engine.DrawItems(i));
            if (!sprite || !(sprite->Left() < w && sprite->Right() > 0 && sprite->Top() < h &&
                             sprite->Bottom() > 0))
                continue;
            int frame, x, y, ox, oy;
            if (!sprite->DrawnFrame(frame, x, y))
                continue;
            const TPictureCollectionItem& item = *sprite->Image;
            item.FrameOrigin(frame, ox, oy);
            const int fw = item.FrameWidth(), fh = item.FrameHeight();
            FDraws.push_back({&item, {ox, oy, fw, fh}, {x, y, fw, fh}});
            if (!FTextures.count(&item))
                AddItem(item);
        }
        for (TSdlDraw& d : FDraws) {
            FRenderDraws.push_back({FTextures[d.Item], d.Src, d.Dst});
            FBlitDraws.push_back({FSurfaces[d.Item], d.Src, d.Dst});
        }
    }
    ~TSdlBaseline() {
        for (auto& [item, texture] : FTextures)
            SDL_DestroyTexture(texture);
        for (auto& [item, surface] : FSurfaces)
            SDL_FreeSurface(surface);
        if (FRenderer)
            SDL_DestroyRenderer(FRenderer);
        if (FTarget)
            SDL_FreeSurface(FTarget);
    }
    TSdlBaseline(const TSdlBaseline&) = delete;
    TSdlBaseline& operator=(const TSdlBaseline&) = delete;

    // One frame through the renderer: clear, one copy per sprite, present.
    void Render() {
        SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
        SDL_RenderClear(FRenderer);
        for (const TRenderDraw& d : FRenderDraws)
            SDL_RenderCopy(FRenderer, d.Texture, &d.Src, &d.Dst);
        SDL_RenderPresent(FRenderer);
    }
    // One frame by plain surface blits: fill, one colour-keyed RLE blit per sprite.
    void Blit() {
        SDL_FillRect(FTarget, nullptr, 0);
        for (const TBlitDraw& d : FBlitDraws) {
            SDL_Rect dst = d.Dst;
            SDL_BlitSurface(d.Surface, &d.Src, FTarget, &dst);
        }
    }
    int Draws() const { return int(FDraws.size()); }
    // The texture format SDL chose for the colour-keyed pictures.
    std::string TextureFormat() const {
        for (auto& [item, texture] : FTextures) {
            if (!item->Transparent)
                continue;
            Uint32 format = 0;
            SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
            return SDL_GetPixelFormatName(format);
        }
        return "none";
    }
    const SDL_Surface& Target() const { return *FTarget; }

private:
    struct TRenderDraw {
        SDL_Texture* Texture;
        SDL_Rect Src, Dst;
    };
    struct TBlitDraw {
        SDL_Surface* Surface;
        SDL_Rect Src, Dst;
    };

    // The item's picture as a colour-keyed texture (from a 24-bit surface keyed with the exact
    // transparent colour) and as a colour-keyed RLE surface in the target's format.
    void AddItem(const TPictureCollectionItem& item) {
        const TPicture& picture = item.Picture;
        SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, picture.Width, picture.Height, 32,
                                                          SDL_PIXELFORMAT_RGB888);
        if (!rgb)
            throw std::runtime_error(std::string("SDL surface: ") + SDL_GetError());
        for (int y = 0; y < picture.Height; ++y)
            std::memcpy(static_cast<uint8_t*>(rgb->pixels) + size_t(y) * size_t(rgb->pitch),
                        &picture.Pixels[size_t(y) * size_t(picture.Width)],
                        size_t(picture.Width) * 4);
        if (item.Transparent)
            SDL_SetColorKey(rgb, SDL_TRUE, item.TransparentColor);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(FRenderer, rgb);
        if (!texture)
            throw std::runtime_error(std::string("SDL texture: ") + SDL_GetError());
        FTextures[&item] = texture;

        SDL_Surface* packed = SDL_CreateRGBSurfaceWithFormat(0, picture.Width, picture.Height, 16,
                                                             SDL_PIXELFORMAT_RGB565);
        for (int y = 0; y < picture.Height; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(packed->pixels) +
                                                    size_t(y) * size_t(packed->pitch));
            for (int x = 0; x < picture.Width; ++x)
                row[x] = To565(picture.At(x, y));
        }
        if (item.Transparent) {
            SDL_SetColorKey(packed, SDL_TRUE, To565(item.TransparentColor));
            SDL_SetSurfaceRLE(packed, 1);
        }
        FSurfaces[&item] = packed;
        SDL_FreeSurface(rgb);
    }

    SDL_Surface* FTarget = nullptr;
    SDL_Renderer* FRenderer = nullptr;
    std::map<const TPictureCollectionItem*, SDL_Texture*> FTextures;
    std::map<const TPictureCollectionItem*, SDL_Surface*> FSurfaces;
    std::vector<TSdlDraw> FDraws;
    std::vector<TRenderDraw> FRenderDraws;
    std::vector<TBlitDraw> FBlitDraws;
};

// ---------------------------------------------------------------------------------------------
// The scenes: a real game on the headless platform, built by the game's own operations.

// What a tick may change in a sprite, kept to put the scene back between cycles.
struct TSavedSprite {
    TSprite* Sprite;
    double X, Y;
    int Width, Height;
    bool Collidable;
    TPictureCollectionItem* Image = nullptr;
    int FrameCount = 0;
    bool FrameLooped = false;
    double FramePos = 0, FrameSpeed = 0;
    bool PixelTest = false;
    int32_t A = 0, B = 0; // the class's own fields: DX and DY, Hits, fire clock
    long double C = 0;
};

// The game's fields that a tick may change.
struct TSavedFields {
    bool BallInPlay, PlayerReady, BossAlive, Playing;
    int32_t Score, DropKind, BrokenCount, BlockCount, PaddleMode, GunEnergy, LifeEnergy, Lives;
    int16_t GunType;
    int32_t BallMode;
    double BombX, BombY, DropX, DropY;
    uint32_t Seed;
};

enum class TSceneKind { Start, Busy };

class TScene {
public:
    explicit TScene(TSceneKind kind) : Kind(kind) {
        // Settings: slow 3, fast 5, level 1 only, no best score; level 1 is ten full rows of
        // blocks whose kinds drop nothing when hit.
        FDir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
        std::string map = "10\r\n";
        for (const char* row :
             {"1111111111", "2222222222", "3333333333", "5555555555", "6666666666", "1212121212",
              "3535353535", "6161616161", "2323232323", "5656565656"})
            map += std::string(row) + "\r\n";
        FDir.WriteMap(1, map);
        Run = std::make_unique<THeadlessGame>(FDir.Path(), BuiltGameDir());
        Run->Start();
        std::vector<std::string> boxes = Run->TakeBoxes();
        if (!boxes.empty())
            throw std::runtime_error("the game did not start: " + boxes.front() +
                                     " (are the pictures in " + BuiltGameDir() + "?)");
        if (kind == TSceneKind::Busy)
            BuildBusy();
        Save();
        Baseline = std::make_unique<TSdlBaseline>(Game());
        CompareBaseline();
        Rehearse();
    }

    TSceneKind Kind;
    std::unique_ptr<THeadlessGame> Run;
    std::unique_ptr<TSdlBaseline> Baseline;
    TGameForm& Game() { return Run->Game(); }

    // Puts every sprite and field back as saved.
    void Restore() {
        TGameForm& g = Game();
        for (const TSavedSprite& s : FSprites) {
            TSprite& sprite = *s.Sprite;
            sprite.X = s.X;
            sprite.Y = s.Y;
            sprite.Width = s.Width;
            sprite.Height = s.Height;
            sprite.Collidable = s.Collidable;
            if (auto* image = dynamic_cast<TImageSprite*>(&sprite)) {
                image->Image = s.Image;
                image->FrameCount = s.FrameCount;
                image->FrameLooped = s.FrameLooped;
                image->FramePos = s.FramePos;
                image->FrameSpeed = s.FrameSpeed;
                image->PixelTest = s.PixelTest;
            }
            if (auto* ball = dynamic_cast<TBall*>(&sprite)) {
                ball->DX = s.A;
                ball->DY = s.B;
                ball->HoldOffset = s.C;
            } else if (auto* block = dynamic_cast<TBlock*>(&sprite)) {
                block->Hits = s.A;
            } else if (auto* boss = dynamic_cast<TBoss*>(&sprite)) {
                boss->Hits = s.A;
            } else if (auto* player = dynamic_cast<TPlayer*>(&sprite)) {
                player->FireClock = s.A;
                player->LastShot = s.B;
            }
        }
        const TSavedFields& f = FFields;
        g.BallInPlay = f.BallInPlay;
        g.PlayerReady = f.PlayerReady;
        g.BossAlive = f.BossAlive;
        g.Playing = f.Playing;
        g.Score = f.Score;
        g.DropKind = f.DropKind;
        g.BrokenCount = f.BrokenCount;
        g.BlockCount = f.BlockCount;
        g.PaddleMode = f.PaddleMode;
        g.GunEnergy = f.GunEnergy;
        g.LifeEnergy = f.LifeEnergy;
        g.Lives = f.Lives;
        g.GunType = f.GunType;
        g.BallMode = f.BallMode;
        g.BombX = f.BombX;
        g.BombY = f.BombY;
        g.DropX = f.DropX;
        g.DropY = f.DropY;
        RandSeed = f.Seed;
    }

    // Empty while the scene is as it was built (the same sprites, none gone, no sound, no
    // error box); otherwise what changed.
    std::string Changes() {
        TSpriteEngine& engine = Game().DXSpriteEngine;
        if (engine.Count() != int(FSprites.size()))
            return "sprites " + std::to_string(FSprites.size()) + " became " +
                   std::to_string(engine.Count());
        for (int i = 0; i < engine.Count(); ++i)
            if (engine.Items(i) != FSprites[size_t(i)].Sprite || engine.Items(i)->Dead())
                return std::string("a ") + engine.Items(i)->ClassName() + " was replaced";
        std::vector<std::string> sounds = Run->TakeSounds();
        if (!sounds.empty())
            return "sound " + sounds.front() + " played";
        std::vector<std::string> boxes = Run->TakeBoxes();
        if (!boxes.empty())
            return "error: " + boxes.front();
        return "";
    }

    int Sprites() const { return int(FSprites.size()); }
    // What one cycle did when rehearsed: the ball's bounces, and the movers that moved.
    int Bounces = 0;
    int Moved = 0;
    // Pixels where SDL's software renderer and plain blits drew otherwise than the engine.
    int SoftwareDiffers = 0;
    int BlitDiffers = 0;

private:
    TTempDir FDir;
    std::vector<TSavedSprite> FSprites;
    TSavedFields FFields{};

    // The start screen plus a level in play: 100 blocks laid out by LoadLevel (with its boss),
    // a served ball among them, 20 bombs, 10 shots and 5 pickups, each in a lane of the field
    // where, within one cycle, it meets nothing it would change.
    void BuildBusy() {
        TGameForm& g = Game();
        g.Playing = true;
        g.LoadLevel();
        TPlayer* paddle = g.Player.Get();
        TBoss* boss = nullptr;
        for (int i = 0; i < g.DXSpriteEngine.Count(); ++i)
            if (auto* b = dynamic_cast<TBoss*>(g.DXSpriteEngine.Items(i)))
                boss = b;
        if (!paddle || !boss || g.BlockCount != 100)
            throw std::runtime_error("the level did not come up with a paddle, a boss and 100 "
                                     "blocks");
        // Blocks take the ball's hits without breaking, so the field stays whole.
        for (int i = 1; i <= 100; ++i)
            g.BlockAt(i)->Hits = 1 << 30;

        // The boss walks from the top left toward the paddle, far from reaching it.
        boss->X = 16;
        boss->Y = 2;
        const int bossBottom = boss->Bottom();

        // The ball among the blocks, below the boss's reach.
        g.ServeBalls();
        g.BallInPlay = true;
        TBall* ball = g.Balls[1].Get();
        TBlock* top = g.BlockAt(1);
        TBlock* bottom = g.BlockAt(100);
        ball->X = 300;
        ball->Y = std::max((top->Top() + bottom->Bottom()) / 2, bossBottom + 60);
        ball->DX = g.SlowSpeed;
        ball->DY = -g.SlowSpeed;

        // Bombs in a grid above the paddle, each falling less than the gap to it in a cycle.
        const int bombFloor = paddle->Top() - 2 * BusyCycle - 8;
        for (int i = 0; i < 20; ++i) {
            g.BombX = 200 + 45 * (i % 5);
            g.BombY = 110 + 70 * (i / 5);
            g.DropBomb();
        }
        // Shots of every gun in the right-hand lane, rising without reaching the top.
        const int guns[] = {4, 4, 4, 1, 2, 3, 1};
        for (int gun : guns) {
            g.GunType = int16_t(gun);
            paddle->FireClock = paddle->LastShot + 150;
            paddle->Fire();
        }
        g.GunType = 4;
        // Pickups in the left-hand lane, beside the paddle.
        const int pickups[][2] = {{1, 1}, {1, 3}, {0, 0}, {0, 1}, {0, 2}};
        for (int i = 0; i < 5; ++i) {
            g.DropKind = pickups[i][1];
            g.DropX = 16 + 34 * i;
            g.DropY = 360 + 12 * i;
            if (pickups[i][0])
                g.DropGun();
            else
                g.DropBonus();
        }
        g.GunEnergy = 700;
        g.LifeEnergy = 500;

        int shot = 0;
        for (int i = 0; i < g.DXSpriteEngine.Count(); ++i) {
            TSprite* s = g.DXSpriteEngine.Items(i);
            if (auto* bomb = dynamic_cast<TBomb*>(s)) {
                if (bomb->Bottom() > bombFloor)
                    bomb->Y = bombFloor - bomb->Height;
            } else if (auto* laser = dynamic_cast<TLaser*>(s)) {
                laser->X = 470 + 11 * shot;
                laser->Y = 300 + 20 * shot;
                ++shot;
            }
        }
        // Let the scene settle (animation frames, pictures by direction), then start clean.
        Run->TakeSounds();
        Run->TakeBoxes();
        if (shot != 10)
            throw std::runtime_error("expected 10 shots, got " + std::to_string(shot));
    }

    // Runs one cycle untimed to check that the scene holds steady, counts what moved, writes
    // the last frame as a picture when BOUNCERO_BENCH_PICTURES names a folder, and puts the
    // scene back.
    void Rehearse() {
        TGameForm& g = Game();
        TBall* ball = g.Balls[1].Get();
        for (int t = 0; t < BusyCycle; ++t) {
            const int dx = ball ? ball->DX : 0, dy = ball ? ball->DY : 0;
            g.DXTimerTimer(LagCount);
            if (ball && (ball->DX != dx || ball->DY != dy))
                ++Bounces;
        }
        for (const TSavedSprite& s : FSprites)
            if (s.Sprite->X != s.X || s.Sprite->Y != s.Y)
                ++Moved;
        if (const char* folder = std::getenv("BOUNCERO_BENCH_PICTURES"))
            WriteBytes(std::string(folder) +
                           (Kind == TSceneKind::Busy ? "/busy.png" : "/start.png"),
                       EncodePng(Run->Platform.LastFrame.ToPicture()));
        std::string changes = Changes();
        if (!changes.empty())
            throw std::runtime_error("scene not steady: " + changes);
        Restore();
        // From here on the tick is timed up to its flip: the real platform's present is its own
        // benchmark (present/memcpy), so the headless twin keeps no copy of the frame.
        Run->Platform.KeepFrames = false;
    }

    // Draws the scene as it stands with the engine and with both SDL yardsticks, and counts
    // the pixels where they differ.
    void CompareBaseline() {
        TGameForm& g = Game();
        g.DXDraw.Fill(0);
        g.DXSpriteEngine.DrawAll();
        const TSurface& mine = g.DXDraw.Surface;
        auto differing = [&] {
            const SDL_Surface& t = Baseline->Target();
            int count = 0;
            for (int y = 0; y < mine.Height; ++y) {
                auto* row = reinterpret_cast<const uint16_t*>(
                    static_cast<const uint8_t*>(t.pixels) + size_t(y) * size_t(t.pitch));
                for (int x = 0; x < mine.Width; ++x)
                    count += row[x] != mine.Row(y)[x];
            }
            return count;
        };
        Baseline->Render();
        SoftwareDiffers = differing();
        Baseline->Blit();
        BlitDiffers = differing();
    }

    void Save() {
        TGameForm& g = Game();
        FSprites.clear();
        for (int i = 0; i < g.DXSpriteEngine.Count(); ++i) {
            TSprite* sprite = g.DXSpriteEngine.Items(i);
            TSavedSprite s{sprite,        sprite->X,      sprite->Y,
                           sprite->Width, sprite->Height, sprite->Collidable};
            if (auto* image = dynamic_cast<TImageSprite*>(sprite)) {
                s.Image = image->Image;
                s.FrameCount = image->FrameCount;
                s.FrameLooped = image->FrameLooped;
                s.FramePos = image->FramePos;
                s.FrameSpeed = image->FrameSpeed;
                s.PixelTest = image->PixelTest;
            }
            if (auto* ball = dynamic_cast<TBall*>(sprite)) {
                s.A = ball->DX;
                s.B = ball->DY;
                s.C = ball->HoldOffset;
            } else if (auto* block = dynamic_cast<TBlock*>(sprite)) {
                s.A = block->Hits;
            } else if (auto* boss = dynamic_cast<TBoss*>(sprite)) {
                s.A = boss->Hits;
            } else if (auto* player = dynamic_cast<TPlayer*>(sprite)) {
                s.A = player->FireClock;
                s.B = player->LastShot;
            }
            FSprites.push_back(s);
        }
        FFields = {g.BallInPlay, g.PlayerReady, g.BossAlive,  g.Playing,    g.Score,
                   g.DropKind,   g.BrokenCount, g.BlockCount, g.PaddleMode, g.GunEnergy,
                   g.LifeEnergy, g.Lives,       g.GunType,    g.BallMode,   g.BombX,
                   g.BombY,      g.DropX,       g.DropY,      RandSeed};
    }
};

// One scene at a time (the game window is a single instance); built when first asked for.
std::unique_ptr<TScene> GScene;

TScene& SceneOf(TSceneKind kind) {
    if (!GScene || GScene->Kind != kind) {
        GScene.reset();
        GScene = std::make_unique<TScene>(kind);
    }
    return *GScene;
}

// Runs a benchmark body on a scene; a scene that cannot be built ends the benchmark with the
// reason.
template <class F> void OnScene(benchmark::State& state, TSceneKind kind, F&& body) {
    TScene* scene = nullptr;
    try {
        scene = &SceneOf(kind);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        for (auto _ : state) {
        }
        return;
    }
    scene->Restore();
    body(*scene);
    scene->Restore();
    state.counters["sprites"] = scene->Sprites();
    state.counters["draws"] = scene->Baseline->Draws();
    state.counters["moving"] = scene->Moved;
    state.counters["bounces"] = scene->Bounces;
    state.counters["sdl_differs"] = scene->SoftwareDiffers;
    state.counters["blit_differs"] = scene->BlitDiffers;
}

// ---------------------------------------------------------------------------------------------
// The benchmarks.

// The whole tick on a scene; the scene is put back every cycle, outside the timing. Without
// overlays: the same with the display's overlay list emptied for the run (the options dialog
// keeps one there even while closed), to show what that costs the flip. Recording: the same
// with the game being recorded as --record does, each tick's line written to a file. Full:
// every tick clears the whole surface and draws every sprite, as SDL's yardsticks do.
void RunTicks(benchmark::State& state, TSceneKind kind, bool overlays, bool recording = false,
              bool full = false) {
    OnScene(state, kind, [&](TScene& scene) {
        TGameForm& game = scene.Game();
        game.DXSpriteEngine.FullRedraw = full;
        std::vector<TDXDraw::TOverlay> kept;
        if (!overlays)
            kept.swap(game.DXDraw.Overlays);
        TTempDir folder;
        TFileSystem files;
        std::unique_ptr<TRecordFile> file;
        std::unique_ptr<TRecordingPlatform> platform;
        std::unique_ptr<TRecorder> recorder;
        if (recording) {
            file = TRecordFile::Open(files, folder.Path() + "/bench.rec");
            platform = std::make_unique<TRecordingPlatform>(scene.Run->Platform);
            recorder = std::make_unique<TRecorder>(*scene.Run->Program, *platform, *file, nullptr);
        }
        long allocations = 0;
        int64_t redrawn = 0, looked = 0;
        int ticks = 0;
        for (auto _ : state) {
            allocations += CountAllocations([&] { game.DXTimerTimer(LagCount); });
            redrawn += game.DXSpriteEngine.RedrawnPixels();
            looked += game.DXSpriteEngine.LookedAt();
            if (++ticks == BusyCycle) {
                state.PauseTiming();
                ticks = 0;
                std::string changes = scene.Changes();
                if (!changes.empty()) {
                    state.SkipWithError(("scene not steady: " + changes).c_str());
                    state.ResumeTiming();
                    break;
                }
                scene.Restore();
                state.ResumeTiming();
            }
        }
        state.counters["allocs_per_tick"] =
            benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
        // The pixels the engine cleared and drew over, a tick.
        state.counters["redrawn_px"] =
            benchmark::Counter(double(redrawn), benchmark::Counter::kAvgIterations);
        // The sprites whose looks the redraw looked at, a tick.
        state.counters["looked_at"] =
            benchmark::Counter(double(looked), benchmark::Counter::kAvgIterations);
        if (!overlays)
            kept.swap(game.DXDraw.Overlays);
        game.DXSpriteEngine.FullRedraw = false;
    });
}

void TickScene(benchmark::State& state, TSceneKind kind) {
    RunTicks(state, kind, true);
}

void TickSceneRecording(benchmark::State& state, TSceneKind kind) {
    RunTicks(state, kind, true, true);
}

void TickSceneFull(benchmark::State& state, TSceneKind kind) {
    RunTicks(state, kind, true, false, true);
}

void TickSceneWithoutOverlays(benchmark::State& state, TSceneKind kind) {
    RunTicks(state, kind, false);
}

// The engine's move pass and dead sweep alone (with the input read before it).
void MoveScene(benchmark::State& state, TSceneKind kind) {
    OnScene(state, kind, [&](TScene& scene) {
        TGameForm& game = scene.Game();
        int ticks = 0;
        for (auto _ : state) {
            game.DXInput.Update(true);
            game.DXSpriteEngine.MoveAll(LagCount);
            game.DXSpriteEngine.SweepDead();
            if (++ticks == BusyCycle) {
                state.PauseTiming();
                ticks = 0;
                scene.Restore();
                state.ResumeTiming();
            }
        }
    });
}

// The engine's clear and draw pass alone.
void DrawScene(benchmark::State& state, TSceneKind kind) {
    OnScene(state, kind, [&](TScene& scene) {
        TGameForm& game = scene.Game();
        for (auto _ : state) {
            game.DXDraw.Fill(0);
            game.DXSpriteEngine.DrawAll();
            benchmark::DoNotOptimize(game.DXDraw.Surface.Pixels.data());
            benchmark::ClobberMemory();
        }
    });
}

void SdlSoftwareScene(benchmark::State& state, TSceneKind kind) {
    OnScene(state, kind, [&](TScene& scene) {
        for (auto _ : state) {
            scene.Baseline->Render();
            benchmark::DoNotOptimize(scene.Baseline->Target().pixels);
            benchmark::ClobberMemory();
        }
        state.SetLabel(scene.Baseline->TextureFormat() + " textures");
    });
}

void SdlBlitScene(benchmark::State& state, TSceneKind kind) {
    OnScene(state, kind, [&](TScene& scene) {
        for (auto _ : state) {
            scene.Baseline->Blit();
            benchmark::DoNotOptimize(scene.Baseline->Target().pixels);
            benchmark::ClobberMemory();
        }
    });
}

// Clearing one 800 x 600 RGB565 frame and copying it out: what any frame costs at least.
void FrameFloor(benchmark::State& state) {
    const size_t bytes = size_t(FrameWidth) * FrameHeight * sizeof(uint16_t);
    std::vector<uint16_t> back(bytes / 2), front(bytes / 2);
    for (auto _ : state) {
        std::memset(back.data(), 0, bytes);
        benchmark::DoNotOptimize(back.data());
        std::memcpy(front.data(), back.data(), bytes);
        benchmark::DoNotOptimize(front.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

int main(int argc, char** argv) {
    const struct {
        const char* Name;
        void (*Body)(benchmark::State&, TSceneKind);
        TSceneKind Kind;
    } scenes[] = {
        {"start_tick", TickScene, TSceneKind::Start},
        {"start_tick_no_overlay", TickSceneWithoutOverlays, TSceneKind::Start},
        {"start_draw", DrawScene, TSceneKind::Start},
        {"start_sdl_software", SdlSoftwareScene, TSceneKind::Start},
        {"start_sdl_blit", SdlBlitScene, TSceneKind::Start},
        {"busy_tick", TickScene, TSceneKind::Busy},
        {"busy_tick_recording", TickSceneRecording, TSceneKind::Busy},
        {"busy_tick_full", TickSceneFull, TSceneKind::Busy},
        {"busy_tick_no_overlay", TickSceneWithoutOverlays, TSceneKind::Busy},
        {"busy_move", MoveScene, TSceneKind::Busy},
        {"busy_draw", DrawScene, TSceneKind::Busy},
        {"busy_sdl_software", SdlSoftwareScene, TSceneKind::Busy},
        {"busy_sdl_blit", SdlBlitScene, TSceneKind::Busy},
    };
    for (const auto& s : scenes)
        benchmark::RegisterBenchmark(s.Name, s.Body, s.Kind)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame_floor", FrameFloor)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memcpy", MemcpyFloor)->Unit(benchmark::kMicrosecond);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    TCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    GScene.reset();

    PrintErrorsAndTimes(reporter);
    auto ratio = [&](const char* label, const std::string& a, const std::string& b) {
        PrintRatio(reporter, label, a, b);
    };
    ratio("busy_tick/memcpy", "busy_tick", "memcpy");
    ratio("busy_tick_recording/busy_tick", "busy_tick_recording", "busy_tick");
    ratio("busy_tick/sdl_blit", "busy_tick", "busy_sdl_blit");
    ratio("busy_tick_full/sdl_blit", "busy_tick_full", "busy_sdl_blit");
    ratio("start_tick/memcpy", "start_tick", "memcpy");
    ratio("busy_tick/sdl_software", "busy_tick", "busy_sdl_software");
    ratio("busy_tick/frame_floor", "busy_tick", "frame_floor");
    ratio("start_tick/sdl_software", "start_tick", "start_sdl_software");
    ratio("start_tick/frame_floor", "start_tick", "frame_floor");
    ratio("busy_tick_no_overlay/sdl_software", "busy_tick_no_overlay", "busy_sdl_software");
    ratio("busy_tick_no_overlay/frame_floor", "busy_tick_no_overlay", "frame_floor");
    ratio("busy_draw/sdl_software", "busy_draw", "busy_sdl_software");
    ratio("busy_draw/sdl_blit", "busy_draw", "busy_sdl_blit");
    ratio("start_draw/sdl_blit", "start_draw", "start_sdl_blit");
    for (const char* name : {"busy_tick", "start_tick"}) {
        auto it = reporter.Counters.find(name);
        if (it != reporter.Counters.end() && it->second.count("allocs_per_tick"))
            std::printf("allocs %s: %g\n", name, it->second.at("allocs_per_tick"));
    }
    return reporter.Errors.empty() ? 0 : 1;
}
