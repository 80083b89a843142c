// The sprite engine: every game object is a sprite it owns. Once per frame tick it runs a move
// pass over the sprites in creation order, sweeps the ones marked dead and draws the rest in
// ascending Z order. References from the game to sprites are weak: they read empty once the
// sprite is freed.
#pragma once

#include "engine/ImageList.h"
#include "engine/Surface.h"

#include <memory>
#include <vector>

class TSpriteEngine;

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

    // The box: Left = trunc(X), Top = trunc(Y), Right = Left + Width, Bottom = Top + Height.
    int Left() const { return int(X); }
    int Top() const { return int(Y); }
    int Right() const { return Left() + Width; }
    int Bottom() const { return Top() + Height; }

    // Moves the sprite in the draw order: before the first sprite whose Z is z or more, so
    // among equal Z the one that received it last is drawn first. The same Z keeps its place.
    void SetZ(int z);
    // Marks the sprite for removal at the next dead sweep; a second call does nothing.
    void MarkDead();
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
    // The class name, as the state dump shows it ("TBall").
    virtual const char* ClassName() const { return "TSprite"; }

    // The weak handle: shared with references, emptied when the sprite is freed.
    const std::shared_ptr<TSprite*>& Handle() const { return FHandle; }

private:
    friend class TSpriteEngine;
    int FZ = 0;
    bool FDead = false;
    std::shared_ptr<TSprite*> FHandle;
};

// A sprite that shows a frame of an image-list item and animates over its frames.
class TImageSprite : public TSprite {
public:
    using TSprite::TSprite;

    TPictureCollectionItem* Image = nullptr;
    int FrameCount = 0;
    bool FrameLooped = false;
    double FramePos = 0;
    double FrameSpeed = 0;
    bool PixelTest = false;

    // The animation step.
    void OnMove(int LagCount) override;
    bool TestCollision(TSprite& other) override;
    void Draw(TSurface& surface) override;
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
    std::vector<TSprite*> FList;     // creation order; the engine owns these
    std::vector<TSprite*> FDrawList; // ascending Z
    std::vector<TSprite*> FDeadList; // order of marking
    bool FClearing = false;
};
