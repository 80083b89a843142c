// The sprite engine: every game object is a sprite it owns. Once per frame tick it runs a move
// pass over the sprites in creation order, sweeps the ones marked dead and draws the rest in
// ascending Z order. References from the game to sprites are weak: they read empty once the
// sprite is freed.
#pragma once

#include "engine/Convert.h"
#include "engine/ImageList.h"
#include "engine/Surface.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class TSpriteEngine;

// What a sprite's Draw puts on the surface: the part of Source at (SrcX, SrcY), W x H, drawn
// with its top-left corner at (X, Y), as TSurface::Draw takes it. No Source: nothing drawn.
struct TSpriteLook {
    const TSurface* Source = nullptr;
    int SrcX = 0, SrcY = 0, X = 0, Y = 0, W = 0, H = 0;
    bool operator==(const TSpriteLook&) const = default;
};

// What the redraw keeps of a look it drew: the look, the tiles of the surface it meets, and its
// bits there when it lies in one word of a row of tiles (else 0).
struct TDrawnLook {
    TSpriteLook Look;
    int TileX1 = 0, TileY1 = 0, TileX2 = 0, TileY2 = 0;
    uint64_t TileMask = 0;
};

class TSprite {
public:
    explicit TSprite(TSpriteEngine& engine);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    TSpriteEngine& Engine;
    double X = 0, Y = 0;
    int Width = 0, Height = 0;
    bool Collidable = true;

    int Z() const { return FZ; }
    bool Dead() const { return FDead; }

    // The box: Left = trunc(X), Top = trunc(Y), Right = Left + Width, Bottom = Top + Height,
    // in 32 bits that wrap as the game's integers do, so a sprite far off the field has a box.
    int Left() const { return Trunc32(X); }
    int Top() const { return Trunc32(Y); }
    int Right() const { return Wrap32(int64_t(Left()) + Width); }
    int Bottom() const { return Wrap32(int64_t(Top()) + Height); }

    // Moves the sprite in the draw order: before the first sprite whose Z is z or more, so
    // among equal Z the one that received it last is drawn first. The same Z keeps its place.
    void SetZ(int z);
    // Marks the sprite for removal at the next dead sweep; a second call does nothing.
    void MarkDead();
    // Declares that X, Y, Width and Height never change again and that the move handler does
    // nothing, ever (frame pieces, blocks: the animation step of a sprite with no frames to
    // step): the move pass passes the sprite by, collision checks find it by place instead of
    // walking past it, and the redraw looks at it only when told (LookChanged). One way.
    void SetStill();
    bool Still() const { return FStill; }
    // The same for a while: true declares that, until SetResting(false), the box stays as it
    // is and the move handler would do nothing (a digit cell, a ship icon, a panel at rest).
    void SetResting(bool resting);
    bool Resting() const { return FResting; }
    // Tells the engine that what Draw draws may have changed. The redraw passes still and
    // resting sprites by until then; an image sprite's picture and frame tell it themselves.
    void LookChanged() {
        if ((FStill || FResting) && !FMarked)
            Mark();
    }
    // Calls OnCollision for every collidable sprite overlapping this one's box as it is now;
    // returns the number of calls.
    int CheckCollisions();

    // The move handler, once per tick in the move pass.
    virtual void OnMove(int LagCount) { (void)LagCount; }
    // The collision handler, called by this sprite's own collision check.
    virtual void OnCollision(TSprite* Other, bool& Done) {
        (void)Other;
        (void)Done;
    }
    // Whether this sprite, testing, really touches other (their boxes overlap already).
    virtual bool TestCollision(TSprite& other) {
        (void)other;
        return true;
    }
    virtual void Draw(TSurface& surface) { (void)surface; }
    // Says what Draw would draw now, so that the engine can redraw only what changed; false when
    // it cannot be told (a Draw of its own): the engine then redraws everything while the
    // sprite is on the surface. A class that overrides Draw must override this to match.
    virtual bool Look(TSpriteLook& look) const {
        (void)look;
        return false;
    }
    // The class name, as the state dump shows it ("TBall").
    virtual const char* ClassName() const { return "TSprite"; }

    // The weak handle: shared with references, emptied when the sprite is freed.
    const std::shared_ptr<TSprite*>& Handle() const { return FHandle; }

private:
    friend class TSpriteEngine;
    friend class TImageSprite;
    void Mark();
    int FZ = 0;
    bool FDead = false;
    bool FStill = false;
    bool FResting = false;
    bool FImage = false;  // a TImageSprite
    bool FMarked = false; // still or resting, to be looked at by the next redraw
    uint64_t FSeq = 0;    // creation order
    // When it took its place in the draw order: among equal Z the later is drawn first.
    uint64_t FOrder = 0;
    // What the last redraw drew of it, and whether its place in the draw order changed since.
    TDrawnLook FDrawn;
    bool FRestack = true;
    // Its record among the resting looks the redraw finds by place (-1: none).
    int FRestSlot = -1;
    // What an image sprite's look was worked out from, so that an unchanged sprite costs the
    // redraw a comparison (an image item's frame size changed without its Restore is not seen).
    struct TLookFrom {
        const void* Image = nullptr;
        double X = 0, Y = 0, FramePos = 0;
        int Width = 0, Height = 0;
        bool operator==(const TLookFrom&) const = default;
    } FLookFrom;
    std::shared_ptr<TSprite*> FHandle;
};

// A field of an image sprite's look, its picture or its frame: read as the value, and a write
// that changes it tells the engine (TSprite::LookChanged).
template <class T> class TLookField {
public:
    TLookField(TSprite& owner, T value) : FOwner(owner), FValue(value) {}
    TLookField(const TLookField&) = delete;
    TLookField& operator=(const TLookField& other) { return *this = other.FValue; }
    TLookField& operator=(T value) {
        if (!(value == FValue)) {
            FValue = value;
            FOwner.LookChanged();
        }
        return *this;
    }
    TLookField& operator+=(T step) { return *this = FValue + step; }
    TLookField& operator-=(T step) { return *this = FValue - step; }
    operator T() const { return FValue; }
    T operator->() const { return FValue; }

private:
    TSprite& FOwner;
    T FValue;
};

// A sprite that shows a frame of an image-list item and animates over its frames.
class TImageSprite : public TSprite {
public:
    explicit TImageSprite(TSpriteEngine& engine);

    TLookField<TPictureCollectionItem*> Image{*this, nullptr};
    int FrameCount = 0;
    bool FrameLooped = false;
    TLookField<double> FramePos{*this, 0};
    double FrameSpeed = 0;
    bool PixelTest = false;

    // The animation step.
    void OnMove(int LagCount) override;
    bool TestCollision(TSprite& other) override;
    void Draw(TSurface& surface) override;
    bool Look(TSpriteLook& look) const override;
    const char* ClassName() const override { return "TImageSprite"; }

    // Sets Image and takes Width and Height from the item's frame size.
    void SetImage(TPictureCollectionItem& item);
    // The frame drawn now and where its top-left corner goes; false when none is drawn.
    bool DrawnFrame(int& frame, int& x, int& y) const;
};

// A reference to a sprite that never owns it and reads empty once the sprite is freed.
template <class T> class TSpriteRef {
public:
    TSpriteRef() = default;
    TSpriteRef(T* sprite) : FSprite(sprite) {
        if (sprite)
            FHandle = sprite->Handle();
    }
    T* Get() const { return FHandle && *FHandle ? FSprite : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    void Clear() {
        FHandle.reset();
        FSprite = nullptr;
    }
    bool operator==(const TSpriteRef& other) const { return Get() == other.Get(); }

private:
    T* FSprite = nullptr;
    std::shared_ptr<TSprite*> FHandle;
};

class TSpriteEngine {
public:
    TSpriteEngine() = default;
    ~TSpriteEngine();
    TSpriteEngine(const TSpriteEngine&) = delete;
    TSpriteEngine& operator=(const TSpriteEngine&) = delete;

    // The surface the draw pass clips against and draws on.
    TSurface* Surface = nullptr;

    // Calls the move handler of every sprite present at the start of the pass.
    void MoveAll(int LagCount);
    // Frees every sprite marked dead, the last marked first.
    void SweepDead();
    // Draws every sprite whose box overlaps the surface, in ascending Z.
    void DrawAll();
    // Leaves on the surface exactly what clearing it to 0 and DrawAll would, but clears and
    // draws only where something changed since the last Redraw: where a sprite's look or place
    // in the draw order changed, where a freed sprite was, and what was written on the surface
    // meanwhile (TSurface::TakeDamage). Everything is redrawn after the surface or any picture
    // changed, and while a sprite whose look cannot be told is on the surface. Still and
    // resting sprites cost it nothing unless something changes under them or they are told
    // to it (TSprite::LookChanged).
    void Redraw();
    // True: every Redraw clears the whole surface and draws every sprite (for comparison).
    bool FullRedraw = false;
    // The pixels the last Redraw cleared and drew over (the whole surface for a full one).
    int64_t RedrawnPixels() const { return FRedrawn; }
    // The pixels the last Redraw moved instead: a large sprite that only moved up or down has
    // the rows it covers alone moved with it on the surface, and only the rest is redrawn.
    int64_t MovedPixels() const { return FMoved; }
    // The least a sprite's move must carry for its rows to be moved rather than redrawn.
    static constexpr int64_t MoveAtLeast = 8192;
    // The sprites whose looks the last Redraw looked at: the ones that move, and the still and
    // resting ones only when marked (all of them after a whole redraw).
    int LookedAt() const { return FLookedAt; }
    // Frees every sprite (at shut-down).
    void Clear();

    int Count() const { return int(FList.size()); }
    TSprite* Items(int i) const { return FList[size_t(i)]; }
    int DrawCount() const { return int(FDrawList.size()); }
    TSprite* DrawItems(int i) const { return FDrawList[size_t(i)]; }
    int DeadCount() const { return int(FDeadList.size()); }

private:
    friend class TSprite;
    void Register(TSprite* sprite);
    void Unlink(TSprite* sprite);
    void InsertDraw(TSprite* sprite);
    // What a check visits, taken as it starts, each list in creation order: every sprite that
    // is not still, and the still sprites whose boxes overlap the checked box (with their
    // creation order, so that the two lists merge without reading the sprites).
    struct TCheckList {
        std::vector<TSprite*> Movers;
        std::vector<std::pair<uint64_t, TSprite*>> Still;
    };
    void Candidates(int l, int t, int r, int b, TCheckList& out);
    void RebuildGrid();
    // The redraw's map of changed tiles of the surface.
    static constexpr int TileShiftX = 4, TileShiftY = 3;
    void MarkChanged(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
    void MarkChanged(const TSpriteLook& look) {
        if (look.Source)
            MarkChanged(look.X, look.Y, int64_t(look.X) + look.W, int64_t(look.Y) + look.H);
    }
    // Clears the whole surface and draws every sprite on it.
    void DrawWhole(TSurface& surface);
    // Starts the redraw's maps anew for a new surface (or one whose size or pixels moved).
    void FollowSurface(const TSurface& surface);
    // Brings the looks of the sprites to be looked at up to date; false when one of them
    // cannot be told.
    bool LookAtSprites();
    void RedrawChanged();
    // The changed tiles as rectangles (FRects, FTileRect), a row of tiles at a time.
    void MergeChangedTiles();
    void MergeRowRuns(int ty);
    // The rectangles in pixels, told to the surface as changed. Each is cleared when the first
    // look is drawn over it (ClearUnder), or after the draws when none is.
    void ClearChangedRects();
    void ClearUnder(const TSpriteLook& look, const TBox& r);
    std::vector<uint8_t> FRectCleared;
    std::vector<uint64_t> FTileBits; // 1 where changed, FTileWords to a row of tiles
    int FTileWords = 0;
    std::vector<uint16_t> FTileRect; // the redraw's rectangle of a changed tile, plus one
    std::vector<TBox> FRects;        // the changed tiles as rectangles
    std::vector<int> FRectEnds;      // the tile after each rectangle's run
    // Brings what the redraw knows of a sprite's look up to date; false when the look cannot
    // be told. all: everything is looked at again (nothing drawn before is trusted).
    bool LookAgain(TSprite& sprite, bool all);
    // The look changes a redraw found: marked as changed, except the largest that only moved
    // up or down, which is kept aside (FMove) for its rows to be moved.
    void LookMoved(const TSprite& sprite, const TSpriteLook& before, const TSpriteLook& now);
    // A quick first test: large enough, the same picture at the same column, another row.
    static bool MayMoveRows(const TSpriteLook& before, const TSpriteLook& now) {
        return int64_t(now.W) * now.H >= MoveAtLeast && now.Source == before.Source &&
               now.X == before.X && now.Y != before.Y;
    }
    struct TMove {
        const TSprite* Sprite = nullptr; // none: nothing kept aside
        TSpriteLook Before, Now;
    } FMove;
    // Marks what moving the kept sprite's rows leaves wrong, then moves them on the surface.
    void MoveRows();
    void MarkAroundMove(const TMove& move);
    void MarkShifted(int dy, int tx1, int tx2, int ty1, int ty2);
    std::vector<uint64_t> FShiftBits;
    int64_t FMoved = 0;
    void PlaceInTiles(TDrawnLook& drawn) const;
    bool MeetsChanged(const TDrawnLook& drawn) const;
    // The looks this redraw draws over the changed tiles, in draw order.
    struct TDraw {
        int Z;
        uint64_t Order;
        const TDrawnLook* Drawn;
    };
    std::vector<TDraw> FDraws;
    void GatherDraws();
    void DrawOverChanged(const TDrawnLook& drawn);
    // The still and resting sprites' looks, apart from the sprites and compact, found by place
    // through a grid of cells of tiles: the redraw passes them by unless a change is under
    // them or they were marked.
    struct TRestLook {
        TDrawnLook Drawn;
        int Z;
        uint64_t Order;
    };
    static constexpr int RestCellShiftX = 2, RestCellShiftY = 3; // 4 x 8 tiles: 64 x 64 pixels
    std::vector<TRestLook> FRestLooks;
    std::vector<int> FFreeRestSlots;
    std::vector<uint64_t> FRestSeen;     // the redraw that last met each record
    std::vector<uint64_t> FRestCellSeen; // and each cell
    std::vector<std::vector<int>> FRestCells;
    int FRestCellsW = 0, FRestCellsH = 0;
    std::vector<int> FRestCellCounts;
    bool FRestRebuild = true; // the records are to be made anew at the next whole redraw
    void PlaceRest(TSprite& sprite);
    void DropRest(TSprite& sprite);
    template <class F> void ForEachRestCell(const TDrawnLook& drawn, F&& f);
    void AddToRestCells(int slot);
    void TakeFromRestCells(int slot);
    void FillRestCells();
    void ClearRest();
    // The still and resting sprites marked for the next redraw, and those it is looking at.
    std::vector<TSprite*> FMarked, FMarking;
    uint64_t FRestVisit = 0;
    uint64_t FNextOrder = 1;
    std::vector<size_t> FOpen, FNextOpen;
    std::vector<uint64_t> FRectStamps;
    uint64_t FRectStamp = 0;
    int FTilesW = 0, FTilesH = 0;
    TBox FChangedTiles; // in tiles
    bool FRedrawAll = true;
    const TSurface* FLastSurface = nullptr;
    const uint16_t* FLastPixels = nullptr;
    int FLastW = 0, FLastH = 0;
    uint64_t FLastAssigns = 0;
    int64_t FRedrawn = 0;
    int FLookedAt = 0;
    std::vector<TSprite*> FList;     // creation order; the engine owns these
    std::vector<TSprite*> FDrawList; // ascending Z
    std::vector<TSprite*> FDeadList; // order of marking
    std::vector<TSprite*> FMovers;   // neither still nor resting, creation order
    // The move pass's place in FMovers, kept right while a handler changes that list.
    size_t FMoveAt = 0;
    bool FMoving = false;
    void DropMover(TSprite* sprite);
    std::vector<TSprite*> FStillList;
    // A grid of 32-pixel cells over the still sprites, rebuilt when that set changes.
    static constexpr int CellShift = 5;
    // A still sprite in a cell: its box and creation order beside it, read without the sprite,
    // and its first cell, where a check whose cells it shares finds it once.
    struct TStillEntry {
        TSprite* Sprite;
        uint64_t Seq;
        int Left, Top, Right, Bottom;
        int CellX, CellY;
    };
    std::vector<std::vector<TStillEntry>> FCells;
    int FGridX = 0, FGridY = 0, FGridW = 0, FGridH = 0;
    bool FGridDirty = false;
    uint64_t FNextSeq = 1;
    // Scratch lists per nesting depth (a handler may create a sprite that checks too).
    std::deque<TCheckList> FScratch;
    size_t FDepth = 0;
    bool FClearing = false;
};
