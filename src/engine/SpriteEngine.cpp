// The sprite engine's passes, the animation step, collisions and drawing.
#include "engine/SpriteEngine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

TSprite::TSprite(TSpriteEngine& engine)
    : Engine(engine), FHandle(std::make_shared<TSprite*>(this)) {
    Engine.Register(this);
}

TSprite::~TSprite() {
    *FHandle = nullptr;
    Engine.Unlink(this);
}

void TSprite::SetZ(int z) {
    if (z == FZ)
        return;
    auto& list = Engine.FDrawList;
    auto at = std::find(list.begin(), list.end(), this);
    if (at != list.end())
        list.erase(at);
    FZ = z;
    FRestack = true;
    Engine.InsertDraw(this);
    LookChanged();
}

void TSprite::Mark() {
    FMarked = true;
    Engine.FMarked.push_back(this);
}

void TSprite::MarkDead() {
    if (FDead)
        return;
    FDead = true;
    Engine.FDeadList.push_back(this);
}

void TSprite::SetStill() {
    if (FStill)
        return;
    FStill = true;
    if (FResting)
        return; // already passed by and found by place
    Engine.DropMover(this);
    Engine.FStillList.push_back(this);
    Engine.FGridDirty = true;
    LookChanged(); // the redraw takes its look in among the resting ones
}

void TSprite::SetResting(bool resting) {
    if (resting == FResting)
        return;
    FResting = resting;
    if (FStill)
        return;
    TSpriteEngine& engine = Engine;
    engine.FGridDirty = true;
    if (resting) {
        engine.DropMover(this);
        engine.FStillList.push_back(this);
        LookChanged(); // the redraw takes its look in among the resting ones
        return;
    }
    auto still = std::find(engine.FStillList.begin(), engine.FStillList.end(), this);
    if (still != engine.FStillList.end())
        engine.FStillList.erase(still);
    engine.DropRest(*this); // looked at by every redraw again
    auto& movers = engine.FMovers;
    auto at = std::lower_bound(movers.begin(), movers.end(), FSeq,
                               [](const TSprite* s, uint64_t seq) { return s->FSeq < seq; });
    // One the move pass has passed already is not moved again in it: it rested when its
    // turn came.
    if (engine.FMoving && size_t(at - movers.begin()) <= engine.FMoveAt)
        ++engine.FMoveAt;
    movers.insert(at, this);
}

void TSpriteEngine::DropMover(TSprite* sprite) {
    auto at = std::find(FMovers.begin(), FMovers.end(), sprite);
    if (at == FMovers.end())
        return;
    // The pass goes on with the sprite after the one it is at: its ++ (unsigned, from the
    // largest value back to 0 when this was the first) lands there.
    if (FMoving && size_t(at - FMovers.begin()) <= FMoveAt)
        FMoveAt = FMoveAt > 0 ? FMoveAt - 1 : SIZE_MAX;
    FMovers.erase(at);
}

int TSprite::CheckCollisions() {
    if (FDead || !Collidable)
        return 0;
    const int left = Left(), top = Top(), right = Right(), bottom = Bottom();
    // Only the sprites there are now take part: any made by a handler is left out, as the
    // lists are taken before any handler runs.
    TSpriteEngine& engine = Engine;
    if (engine.FScratch.size() <= engine.FDepth)
        engine.FScratch.resize(engine.FDepth + 1);
    TSpriteEngine::TCheckList& list = engine.FScratch[engine.FDepth];
    engine.Candidates(left, top, right, bottom, list);
    ++engine.FDepth;
    struct TDepth {
        TSpriteEngine& Engine;
        ~TDepth() { --Engine.FDepth; }
    } depth{engine};
    int calls = 0;
    // The two lists merged by creation order as they are walked.
    const size_t movers = list.Movers.size(), still = list.Still.size();
    for (size_t m = 0, s = 0; m < movers || s < still;) {
        TSprite* other;
        if (s == still || (m < movers && list.Movers[m]->FSeq < list.Still[s].first))
            other = list.Movers[m++];
        else
            other = list.Still[s++].second;
        if (other == this || !other->Collidable)
            continue;
        if (!(other->Left() < right && other->Right() > left && other->Top() < bottom &&
              other->Bottom() > top))
            continue;
        if (!TestCollision(*other) || !other->TestCollision(*this))
            continue;
        bool done = false;
        OnCollision(other, done);
        ++calls;
    }
    return calls;
}

TImageSprite::TImageSprite(TSpriteEngine& engine) : TSprite(engine) {
    FImage = true;
}

void TImageSprite::OnMove(int LagCount) {
    FramePos += FrameSpeed * LagCount;
    if (FrameLooped) {
        if (FrameCount > 0) {
            FramePos -= std::trunc(FramePos / FrameCount) * FrameCount;
            if (FramePos < 0)
                FramePos += FrameCount;
        } else {
            FramePos = 0;
        }
    } else {
        if (FramePos >= FrameCount) {
            FramePos = FrameCount - 1;
            FrameSpeed = 0;
        }
        if (FramePos < 0) {
            FramePos = 0;
            FrameSpeed = 0;
        }
    }
}

void TImageSprite::SetImage(TPictureCollectionItem& item) {
    Image = &item;
    Width = item.FrameWidth();
    Height = item.FrameHeight();
}

bool TImageSprite::DrawnFrame(int& frame, int& x, int& y) const {
    if (!Image)
        return false;
    frame = int(std::trunc(FramePos));
    if (frame < 0 || frame >= Image->PatternCount())
        return false;
    x = Left() + (Width - Image->FrameWidth()) / 2;
    y = Top() + (Height - Image->FrameHeight()) / 2;
    return true;
}

// Whether the frames of two image sprites share an opaque pixel.
static bool FramesTouch(const TImageSprite& a, const TImageSprite& b) {
    int fa, ax, ay, fb, bx, by;
    if (!a.DrawnFrame(fa, ax, ay) || !b.DrawnFrame(fb, bx, by))
        return false;
    const TPictureCollectionItem& ia = *a.Image;
    const TPictureCollectionItem& ib = *b.Image;
    const int aw = ia.FrameWidth(), ah = ia.FrameHeight();
    const int bw = ib.FrameWidth(), bh = ib.FrameHeight();
    const int x1 = std::max(ax, bx), y1 = std::max(ay, by);
    const int x2 = std::min(ax + aw, bx + bw), y2 = std::min(ay + ah, by + bh);
    if (x1 >= x2 || y1 >= y2)
        return false;
    int aox, aoy, box, boy;
    ia.FrameOrigin(fa, aox, aoy);
    ib.FrameOrigin(fb, box, boy);
    const TSurface& sa = ia.Surface();
    const TSurface& sb = ib.Surface();
    if (sa.Empty() || sb.Empty())
        return false;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (sa.Opaque(aox + x - ax, aoy + y - ay) && sb.Opaque(box + x - bx, boy + y - by))
                return true;
    return false;
}

bool TImageSprite::TestCollision(TSprite& other) {
    if (!PixelTest)
        return true;
    if (!other.FImage)
        return true;
    return FramesTouch(*this, static_cast<const TImageSprite&>(other));
}

bool TImageSprite::Look(TSpriteLook& look) const {
    look = TSpriteLook{};
    int frame, x, y;
    if (!DrawnFrame(frame, x, y))
        return true;
    int ox, oy;
    Image->FrameOrigin(frame, ox, oy);
    look = {&Image->Surface(), ox, oy, x, y, Image->FrameWidth(), Image->FrameHeight()};
    return true;
}

void TImageSprite::Draw(TSurface& surface) {
    int frame, x, y;
    if (!DrawnFrame(frame, x, y))
        return;
    int ox, oy;
    Image->FrameOrigin(frame, ox, oy);
    surface.Draw(Image->Surface(), ox, oy, Image->FrameWidth(), Image->FrameHeight(), x, y);
}

TSpriteEngine::~TSpriteEngine() {
    Clear();
}

void TSpriteEngine::Clear() {
    FClearing = true;
    std::vector<TSprite*> all;
    all.swap(FList);
    FDrawList.clear();
    FDeadList.clear();
    FMovers.clear();
    FStillList.clear();
    FMarked.clear();
    ClearRest();
    FRestRebuild = true;
    FGridDirty = true;
    FRedrawAll = true;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        delete *it;
    FClearing = false;
}

void TSpriteEngine::Register(TSprite* sprite) {
    sprite->FSeq = FNextSeq++;
    FList.push_back(sprite);
    FMovers.push_back(sprite);
    InsertDraw(sprite);
}

void TSpriteEngine::RebuildGrid() {
    FGridDirty = false;
    for (auto& cell : FCells)
        cell.clear();
    if (FStillList.empty()) {
        FGridW = FGridH = 0;
        return;
    }
    int x1 = FStillList[0]->Left(), y1 = FStillList[0]->Top();
    int x2 = x1, y2 = y1;
    for (TSprite* s : FStillList) {
        x1 = std::min(x1, s->Left());
        y1 = std::min(y1, s->Top());
        x2 = std::max(x2, s->Right());
        y2 = std::max(y2, s->Bottom());
    }
    FGridX = x1 >> CellShift;
    FGridY = y1 >> CellShift;
    FGridW = (x2 >> CellShift) - FGridX + 1;
    FGridH = (y2 >> CellShift) - FGridY + 1;
    if (FCells.size() < size_t(FGridW) * size_t(FGridH))
        FCells.resize(size_t(FGridW) * size_t(FGridH));
    for (TSprite* s : FStillList) {
        // An empty box still counts where its corner lies.
        const int cx1 = (s->Left() >> CellShift) - FGridX;
        const int cy1 = (s->Top() >> CellShift) - FGridY;
        const int cx2 = std::max(cx1, ((s->Right() - 1) >> CellShift) - FGridX);
        const int cy2 = std::max(cy1, ((s->Bottom() - 1) >> CellShift) - FGridY);
        const TStillEntry entry{s, s->FSeq, s->Left(), s->Top(), s->Right(), s->Bottom(), cx1, cy1};
        for (int cy = cy1; cy <= cy2; ++cy)
            for (int cx = cx1; cx <= cx2; ++cx)
                FCells[size_t(cy) * size_t(FGridW) + size_t(cx)].push_back(entry);
    }
}

void TSpriteEngine::Candidates(int l, int t, int r, int b, TCheckList& out) {
    if (FGridDirty)
        RebuildGrid();
    // The movers as they are now: a handler may take one out of the list or put one in.
    out.Movers.assign(FMovers.begin(), FMovers.end());
    out.Still.clear();
    if (FGridW <= 0)
        return;
    const int cx1 = std::max((l >> CellShift) - FGridX, 0);
    const int cy1 = std::max((t >> CellShift) - FGridY, 0);
    // The last pixel of the box, in 64 bits: a wrapped edge may be the lowest value.
    const int cx2 = int(std::min<int64_t>(std::max<int64_t>(l, int64_t(r) - 1) >> CellShift,
                                          FGridX + FGridW - 1)) -
                    FGridX;
    const int cy2 = int(std::min<int64_t>(std::max<int64_t>(t, int64_t(b) - 1) >> CellShift,
                                          FGridY + FGridH - 1)) -
                    FGridY;
    for (int cy = cy1; cy <= cy2; ++cy)
        for (int cx = cx1; cx <= cx2; ++cx)
            for (const TStillEntry& e : FCells[size_t(cy) * size_t(FGridW) + size_t(cx)]) {
                // A sprite in several of the cells is taken in the first of them they share.
                if (std::max(e.CellX, cx1) != cx || std::max(e.CellY, cy1) != cy)
                    continue;
                // The box of a still sprite does not change: one that misses now misses when
                // its turn comes.
                if (e.Left < r && e.Right > l && e.Top < b && e.Bottom > t)
                    out.Still.emplace_back(e.Seq, e.Sprite);
            }
    std::sort(out.Still.begin(), out.Still.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
}

void TSpriteEngine::InsertDraw(TSprite* sprite) {
    // Bisection: before the first sprite whose Z is at least this one's.
    auto at = std::lower_bound(FDrawList.begin(), FDrawList.end(), sprite->FZ,
                               [](const TSprite* s, int z) { return s->FZ < z; });
    FDrawList.insert(at, sprite);
    sprite->FOrder = FNextOrder++;
}

void TSpriteEngine::Unlink(TSprite* sprite) {
    if (FClearing)
        return;
    auto drop = [sprite](std::vector<TSprite*>& list) {
        auto at = std::find(list.begin(), list.end(), sprite);
        if (at != list.end())
            list.erase(at);
    };
    drop(FList);
    drop(FDrawList);
    drop(FDeadList);
    if (sprite->FMarked)
        drop(FMarked);
    MarkChanged(sprite->FDrawn.Look); // what it drew goes at the next redraw
    DropRest(*sprite);
    if (sprite->FStill || sprite->FResting) {
        drop(FStillList);
        FGridDirty = true;
    } else {
        DropMover(sprite);
    }
}

void TSpriteEngine::MoveAll(int LagCount) {
    // The sprites there at the start of the pass, in creation order; still and resting ones
    // are passed by, as their handlers would do nothing. FMovers is in creation order, so the
    // ones made during the pass come last.
    const uint64_t before = FNextSeq;
    struct TPass {
        TSpriteEngine& Engine;
        ~TPass() { Engine.FMoving = false; }
    } pass{*this};
    FMoving = true;
    for (FMoveAt = 0; FMoveAt < FMovers.size(); ++FMoveAt) {
        TSprite* sprite = FMovers[FMoveAt];
        if (sprite->FSeq >= before)
            break;
        sprite->OnMove(LagCount);
    }
}

void TSpriteEngine::SweepDead() {
    while (!FDeadList.empty()) {
        TSprite* sprite = FDeadList.back();
        FDeadList.pop_back();
        delete sprite; // its destructor takes it out of the other lists
    }
}

void TSpriteEngine::DrawAll() {
    if (!Surface)
        return;
    const int w = Surface->Width, h = Surface->Height;
    for (TSprite* sprite : FDrawList)
        if (sprite->Left() < w && sprite->Right() > 0 && sprite->Top() < h && sprite->Bottom() > 0)
            sprite->Draw(*Surface);
}

namespace {
// The first tile from tx up to end whose bit is set (or clear), else end.
int NextBit(const uint64_t* bits, int tx, int end, bool set) {
    while (tx < end) {
        const int word = tx >> 6;
        const uint64_t w = (set ? bits[word] : ~bits[word]) >> (tx & 63);
        if (w != 0)
            return std::min(tx + std::countr_zero(w), end);
        tx = (word + 1) << 6;
    }
    return end;
}

// The bits of word `word` (64 tiles a word) for tiles from tx1 up to tx2.
uint64_t WordBits(int word, int tx1, int tx2) {
    const int from = std::max(tx1 - word * 64, 0), to = std::min(tx2 - word * 64, 64);
    if (from >= to)
        return 0;
    const uint64_t upTo = to == 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
    return upTo & ~((uint64_t(1) << from) - 1);
}
} // namespace

void TSpriteEngine::MarkChanged(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (FRedrawAll)
        return;
    x1 = std::max<int64_t>(x1, 0);
    y1 = std::max<int64_t>(y1, 0);
    x2 = std::min<int64_t>(x2, FLastW);
    y2 = std::min<int64_t>(y2, FLastH);
    if (x1 >= x2 || y1 >= y2)
        return;
    const int tx1 = int(x1 >> TileShiftX), tx2 = int((x2 - 1) >> TileShiftX) + 1;
    const int ty1 = int(y1 >> TileShiftY), ty2 = int((y2 - 1) >> TileShiftY) + 1;
    for (int ty = ty1; ty < ty2; ++ty) {
        uint64_t* bits = FTileBits.data() + size_t(ty) * size_t(FTileWords);
        for (int word = tx1 >> 6; word <= (tx2 - 1) >> 6; ++word)
            bits[word] |= WordBits(word, tx1, tx2);
    }
    TBox& c = FChangedTiles;
    if (c.Empty()) {
        c = {tx1, ty1, tx2, ty2};
    } else {
        c.X1 = std::min(c.X1, tx1);
        c.Y1 = std::min(c.Y1, ty1);
        c.X2 = std::max(c.X2, tx2);
        c.Y2 = std::max(c.Y2, ty2);
    }
}

namespace {
// Draws the part of look inside the box (x1, y1)-(x2, y2): the same pixels there as drawing it
// whole, none elsewhere.
void DrawClipped(TSurface& surface, const TSpriteLook& look, int x1, int y1, int x2, int y2) {
    x1 = std::max(x1, look.X);
    y1 = std::max(y1, look.Y);
    x2 = int(std::min<int64_t>(x2, int64_t(look.X) + look.W));
    y2 = int(std::min<int64_t>(y2, int64_t(look.Y) + look.H));
    if (x1 >= x2 || y1 >= y2)
        return;
    surface.Draw(*look.Source, look.SrcX + (x1 - look.X), look.SrcY + (y1 - look.Y), x2 - x1,
                 y2 - y1, x1, y1);
}
} // namespace

void TSpriteEngine::Redraw() {
    if (!Surface)
        return;
    TSurface& surface = *Surface;
    if (FullRedraw) {
        DrawWhole(surface);
        surface.TakeDamage();
        FRedrawAll = true;
        return;
    }
    // A new surface, or any picture rebuilt: nothing drawn before can be trusted.
    if (&surface != FLastSurface || surface.Pixels.data() != FLastPixels ||
        surface.Width != FLastW || surface.Height != FLastH || TSurface::Assigns() != FLastAssigns)
        FollowSurface(surface);
    const TBox damage = surface.TakeDamage();
    MarkChanged(damage.X1, damage.Y1, damage.X2, damage.Y2);
    FMoved = 0;
    const bool unknown = !LookAtSprites();
    if (FRedrawAll || unknown) {
        DrawWhole(surface);
    } else {
        MoveRows();
        RedrawChanged();
    }
    FMove = TMove{};
    surface.TakeDamage(); // its own drawing
    std::fill(FTileBits.begin(), FTileBits.end(), uint64_t(0));
    FChangedTiles = TBox{};
    // The next redraw is whole too while a sprite that cannot be told was drawn: nothing says
    // where it drew.
    FRedrawAll = unknown;
}

void TSpriteEngine::DrawWhole(TSurface& surface) {
    surface.Fill(0);
    DrawAll();
    surface.NoteChanged({0, 0, surface.Width, surface.Height});
    FRedrawn = int64_t(surface.Width) * surface.Height;
}

void TSpriteEngine::FollowSurface(const TSurface& surface) {
    const int w = surface.Width, h = surface.Height;
    FRedrawAll = true;
    FLastSurface = &surface;
    FLastPixels = surface.Pixels.data();
    FLastW = w;
    FLastH = h;
    FLastAssigns = TSurface::Assigns();
    FTilesW = (w + (1 << TileShiftX) - 1) >> TileShiftX;
    FTilesH = (h + (1 << TileShiftY) - 1) >> TileShiftY;
    FTileWords = (FTilesW + 63) >> 6;
    FTileBits.assign(size_t(FTileWords) * size_t(FTilesH), 0);
    FTileRect.assign(size_t(FTilesW) * size_t(FTilesH), 0);
    FChangedTiles = TBox{};
    FRestCellsW = ((FTilesW - 1) >> RestCellShiftX) + 1;
    FRestCellsH = ((FTilesH - 1) >> RestCellShiftY) + 1;
    FRestCells.assign(size_t(FRestCellsW) * size_t(FRestCellsH), {});
    FRestCellSeen.assign(FRestCells.size(), 0);
    FRestRebuild = true;
}

bool TSpriteEngine::LookAtSprites() {
    // Every sprite is looked at after a whole redraw; otherwise only those that move and the
    // still and resting ones marked since. One whose look cannot be told is looked at (and the
    // surface redrawn whole) every time while it is there.
    bool told = true;
    FLookedAt = 0;
    FMarking.swap(FMarked);
    for (TSprite* sprite : FMarking)
        sprite->FMarked = false;
    auto look = [&](TSprite& sprite, bool all) {
        if (LookAgain(sprite, all))
            return;
        told = false;
        sprite.LookChanged(); // a still or resting one is looked at again next time
    };
    if (FRedrawAll) {
        // On a new surface the records of the resting looks are made anew, the cells filled at
        // the end all at once; otherwise only looks that changed are placed again.
        if (FRestRebuild) {
            ClearRest();
            FRestLooks.reserve(FDrawList.size());
            FRestSeen.reserve(FDrawList.size());
        }
        for (TSprite* sprite : FDrawList)
            look(*sprite, true);
        if (FRestRebuild)
            FillRestCells();
        FRestRebuild = false;
    } else {
        for (TSprite* sprite : FMovers)
            look(*sprite, false);
        for (TSprite* sprite : FMarking)
            if (sprite->FStill || sprite->FResting)
                look(*sprite, false);
    }
    FMarking.clear();
    return told;
}

bool TSpriteEngine::LookAgain(TSprite& sprite, bool all) {
    ++FLookedAt;
    const bool rests = sprite.FStill || sprite.FResting;
    if (all && FRestRebuild)
        sprite.FRestSlot = -1; // the records are made anew
    // The look of an image sprite follows from these alone: the same as at the last redraw,
    // which drew it, on the same surface, it is the same look, at the same place on it.
    const auto* image = sprite.FImage ? static_cast<const TImageSprite*>(&sprite) : nullptr;
    TSprite::TLookFrom from;
    if (image) {
        from = {image->Image, image->X, image->Y, image->FramePos, image->Width, image->Height};
        if (!all && from == sprite.FLookFrom && !sprite.FRestack && sprite.FDrawn.Look.Source &&
            (!rests || sprite.FRestSlot >= 0))
            return true;
    }
    TSpriteLook now;
    bool told = true;
    if (sprite.Left() < FLastW && sprite.Right() > 0 && sprite.Top() < FLastH &&
        sprite.Bottom() > 0) {
        if (image)
            sprite.FLookFrom = from;
        told = sprite.Look(now);
    }
    if (!told)
        now = TSpriteLook{};
    const bool changed = sprite.FRestack || !(now == sprite.FDrawn.Look);
    if (changed) {
        if (all || sprite.FRestack || !MayMoveRows(sprite.FDrawn.Look, now)) {
            MarkChanged(sprite.FDrawn.Look);
            MarkChanged(now);
        } else {
            LookMoved(sprite, sprite.FDrawn.Look, now);
        }
        sprite.FDrawn.Look = now;
    }
    if (changed || all)
        PlaceInTiles(sprite.FDrawn); // the tiles may be others on a new surface
    sprite.FRestack = !told;
    if (rests && (changed || sprite.FRestSlot < 0))
        PlaceRest(sprite);
    return told;
}

namespace {
// The pixels a sprite's rows carry when they move with it: where its look is now, on the
// surface, whose pixels were on the surface before the move (none unless it only moved up or
// down, by less than its height).
TBox MovedBox(const TSpriteLook& before, const TSpriteLook& now, int width, int height) {
    const int64_t dy = int64_t(now.Y) - before.Y;
    if (!before.Source || now.Source != before.Source || now.SrcX != before.SrcX ||
        now.SrcY != before.SrcY || now.X != before.X || now.W != before.W || now.H != before.H ||
        dy == 0 || std::abs(dy) >= now.H)
        return {};
    const int64_t x1 = std::max<int64_t>(now.X, 0);
    const int64_t x2 = std::min<int64_t>(int64_t(now.X) + now.W, width);
    const int64_t y1 = std::max({int64_t(now.Y), int64_t(0), dy});
    const int64_t y2 = std::min({int64_t(now.Y) + now.H, int64_t(height), height + dy});
    if (x1 >= x2 || y1 >= y2)
        return {};
    return {int(x1), int(y1), int(x2), int(y2)};
}

int64_t Area(const TBox& box) {
    return box.Empty() ? 0 : int64_t(box.X2 - box.X1) * (box.Y2 - box.Y1);
}

bool Meets(const TSpriteLook& look, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    return look.Source && look.X < x2 && int64_t(look.X) + look.W > x1 && look.Y < y2 &&
           int64_t(look.Y) + look.H > y1;
}
} // namespace

void TSpriteEngine::LookMoved(const TSprite& sprite, const TSpriteLook& before,
                              const TSpriteLook& now) {
    const int64_t carried = Area(MovedBox(before, now, FLastW, FLastH));
    const int64_t kept =
        FMove.Sprite ? Area(MovedBox(FMove.Before, FMove.Now, FLastW, FLastH)) : int64_t(0);
    if (carried < MoveAtLeast || carried <= kept) {
        MarkChanged(before);
        MarkChanged(now);
        return;
    }
    if (FMove.Sprite) {
        MarkChanged(FMove.Before);
        MarkChanged(FMove.Now);
    }
    FMove = {&sprite, before, now};
}

void TSpriteEngine::MoveRows() {
    if (!FMove.Sprite)
        return;
    MarkAroundMove(FMove);
    // Every pixel outside the changed tiles comes with the sprite: in the order that reads each
    // row before it is written over.
    TSurface& surface = *Surface;
    const TBox box = MovedBox(FMove.Before, FMove.Now, FLastW, FLastH);
    const int dy = FMove.Now.Y - FMove.Before.Y;
    const size_t bytes = size_t(box.X2 - box.X1) * sizeof(uint16_t);
    auto move = [&](int y) {
        std::memmove(surface.Row(y) + box.X1, surface.Row(y - dy) + box.X1, bytes);
    };
    if (dy < 0)
        for (int y = box.Y1; y < box.Y2; ++y)
            move(y);
    else
        for (int y = box.Y2 - 1; y >= box.Y1; --y)
            move(y);
    surface.NoteChanged(box);
    FMoved = Area(box);
}

void TSpriteEngine::MarkAroundMove(const TMove& move) {
    const TSpriteLook &before = move.Before, &now = move.Now;
    const TBox box = MovedBox(before, now, FLastW, FLastH);
    const int dy = now.Y - before.Y;
    const int tw = 1 << TileShiftX, th = 1 << TileShiftY;
    // What changed anywhere else, also where its rows land once moved.
    MarkShifted(dy, box.X1 / tw, (box.X2 - 1) / tw + 1, box.Y1 / th, (box.Y2 - 1) / th + 1);
    // Every other look over either place: redrawn where it is and where its pixels land.
    const int64_t x1 = now.X, x2 = int64_t(now.X) + now.W;
    const int64_t y1 = std::min(before.Y, now.Y), y2 = int64_t(std::max(before.Y, now.Y)) + now.H;
    auto other = [&](const TSpriteLook& look) {
        if (!Meets(look, x1, y1, x2, y2))
            return;
        MarkChanged(look);
        MarkChanged(look.X, int64_t(look.Y) + dy, int64_t(look.X) + look.W,
                    int64_t(look.Y) + dy + look.H);
    };
    for (const TSprite* sprite : FMovers)
        if (sprite != move.Sprite)
            other(sprite->FDrawn.Look);
    ++FRestVisit;
    const int tx1 = int(std::max<int64_t>(x1, 0) >> TileShiftX);
    const int tx2 = int((std::min<int64_t>(x2, FLastW) - 1) >> TileShiftX);
    const int ty1 = int(std::max<int64_t>(y1, 0) >> TileShiftY);
    const int ty2 = int((std::min<int64_t>(y2, FLastH) - 1) >> TileShiftY);
    for (int cy = ty1 >> RestCellShiftY; cy <= ty2 >> RestCellShiftY; ++cy)
        for (int cx = tx1 >> RestCellShiftX; cx <= tx2 >> RestCellShiftX; ++cx)
            for (int slot : FRestCells[size_t(cy) * size_t(FRestCellsW) + size_t(cx)])
                if (FRestSeen[size_t(slot)] != FRestVisit && slot != move.Sprite->FRestSlot) {
                    FRestSeen[size_t(slot)] = FRestVisit;
                    other(FRestLooks[size_t(slot)].Drawn.Look);
                }
    // What the moved rows do not cover: where the sprite was and is no longer, and its rows
    // whose pixels were off the surface.
    const int64_t bottom = int64_t(before.Y) + before.H, nowBottom = int64_t(now.Y) + now.H;
    if (dy < 0)
        MarkChanged(x1, nowBottom, x2, bottom);
    else
        MarkChanged(x1, before.Y, x2, now.Y);
    MarkChanged(x1, now.Y, x2, box.Y1);
    MarkChanged(x1, box.Y2, x2, nowBottom);
}

void TSpriteEngine::MarkShifted(int dy, int tx1, int tx2, int ty1, int ty2) {
    FShiftBits = FTileBits;
    const int th = 1 << TileShiftY;
    for (int ty = ty1; ty < ty2; ++ty) {
        // The tile rows the pixels of this one come from.
        const int64_t from = int64_t(ty) * th - dy;
        const int sy1 = int(std::max<int64_t>(from >> TileShiftY, 0));
        const int sy2 = int(std::min<int64_t>((from + th - 1) >> TileShiftY, FTilesH - 1));
        bool marked = false;
        for (int word = tx1 >> 6; word <= (tx2 - 1) >> 6; ++word) {
            uint64_t bits = 0;
            for (int sy = sy1; sy <= sy2; ++sy)
                bits |= FShiftBits[size_t(sy) * size_t(FTileWords) + size_t(word)];
            bits &= WordBits(word, tx1, tx2);
            FTileBits[size_t(ty) * size_t(FTileWords) + size_t(word)] |= bits;
            marked = marked || bits != 0;
        }
        if (!marked)
            continue;
        TBox& c = FChangedTiles;
        c = c.Empty() ? TBox{tx1, ty, tx2, ty + 1}
                      : TBox{std::min(c.X1, tx1), std::min(c.Y1, ty), std::max(c.X2, tx2),
                             std::max(c.Y2, ty + 1)};
    }
}

void TSpriteEngine::PlaceInTiles(TDrawnLook& drawn) const {
    const TSpriteLook& look = drawn.Look;
    drawn.TileX1 = drawn.TileY1 = drawn.TileX2 = drawn.TileY2 = 0;
    drawn.TileMask = 0;
    const int64_t x1 = std::max<int64_t>(look.X, 0), y1 = std::max<int64_t>(look.Y, 0);
    const int64_t x2 = std::min<int64_t>(int64_t(look.X) + look.W, FLastW);
    const int64_t y2 = std::min<int64_t>(int64_t(look.Y) + look.H, FLastH);
    if (!look.Source || x1 >= x2 || y1 >= y2)
        return;
    const int tx1 = int(x1 >> TileShiftX), tx2 = int((x2 - 1) >> TileShiftX) + 1;
    drawn.TileX1 = tx1;
    drawn.TileX2 = tx2;
    drawn.TileY1 = int(y1 >> TileShiftY);
    drawn.TileY2 = int(((y2 - 1) >> TileShiftY) + 1);
    if (tx1 >> 6 == (tx2 - 1) >> 6)
        drawn.TileMask = WordBits(tx1 >> 6, tx1, tx2);
}

template <class F> void TSpriteEngine::ForEachRestCell(const TDrawnLook& drawn, F&& f) {
    if (drawn.TileX2 <= drawn.TileX1 || drawn.TileY2 <= drawn.TileY1)
        return;
    const int cx1 = drawn.TileX1 >> RestCellShiftX, cx2 = (drawn.TileX2 - 1) >> RestCellShiftX;
    const int cy1 = drawn.TileY1 >> RestCellShiftY, cy2 = (drawn.TileY2 - 1) >> RestCellShiftY;
    for (int cy = cy1; cy <= cy2; ++cy)
        for (int cx = cx1; cx <= cx2; ++cx)
            f(size_t(cy) * size_t(FRestCellsW) + size_t(cx));
}

void TSpriteEngine::AddToRestCells(int slot) {
    ForEachRestCell(FRestLooks[size_t(slot)].Drawn,
                    [&](size_t cell) { FRestCells[cell].push_back(slot); });
}

void TSpriteEngine::TakeFromRestCells(int slot) {
    ForEachRestCell(FRestLooks[size_t(slot)].Drawn, [&](size_t at) {
        // Order within a cell does not matter: the draws are sorted by their order.
        std::vector<int>& cell = FRestCells[at];
        auto found = std::find(cell.begin(), cell.end(), slot);
        if (found != cell.end()) {
            *found = cell.back();
            cell.pop_back();
        }
    });
}

void TSpriteEngine::FillRestCells() {
    // Counted first, so that each cell takes its room once.
    FRestCellCounts.assign(FRestCells.size(), 0);
    for (const TRestLook& rest : FRestLooks)
        ForEachRestCell(rest.Drawn, [&](size_t cell) { ++FRestCellCounts[cell]; });
    for (size_t cell = 0; cell < FRestCells.size(); ++cell)
        FRestCells[cell].reserve(size_t(FRestCellCounts[cell]));
    for (size_t slot = 0; slot < FRestLooks.size(); ++slot)
        AddToRestCells(int(slot));
}

void TSpriteEngine::PlaceRest(TSprite& sprite) {
    const TDrawnLook& drawn = sprite.FDrawn;
    if (drawn.TileX2 <= drawn.TileX1) { // nothing on the surface
        DropRest(sprite);
        return;
    }
    // While the records are made anew the cells are filled at the end.
    if (sprite.FRestSlot >= 0) {
        if (!FRestRebuild)
            TakeFromRestCells(sprite.FRestSlot);
    } else if (FFreeRestSlots.empty()) {
        sprite.FRestSlot = int(FRestLooks.size());
        FRestLooks.emplace_back();
        FRestSeen.push_back(0);
    } else {
        sprite.FRestSlot = FFreeRestSlots.back();
        FFreeRestSlots.pop_back();
    }
    FRestLooks[size_t(sprite.FRestSlot)] = {drawn, sprite.FZ, sprite.FOrder};
    if (!FRestRebuild)
        AddToRestCells(sprite.FRestSlot);
}

void TSpriteEngine::DropRest(TSprite& sprite) {
    const int slot = sprite.FRestSlot;
    if (slot < 0)
        return;
    TakeFromRestCells(slot);
    FFreeRestSlots.push_back(slot);
    sprite.FRestSlot = -1;
}

void TSpriteEngine::ClearRest() {
    FRestLooks.clear();
    FFreeRestSlots.clear();
    FRestSeen.clear();
    for (std::vector<int>& cell : FRestCells)
        cell.clear();
}

bool TSpriteEngine::MeetsChanged(const TDrawnLook& drawn) const {
    const TBox c = FChangedTiles;
    const int ty1 = std::max(drawn.TileY1, c.Y1), ty2 = std::min(drawn.TileY2, c.Y2);
    if (ty1 >= ty2 || drawn.TileX1 >= c.X2 || drawn.TileX2 <= c.X1)
        return false;
    // Most looks lie in one word of a row of tiles: a look that meets no changed tile is passed
    // by with a test a row. The others are drawn where their tiles changed, if anywhere.
    const uint64_t mask = drawn.TileMask;
    if (mask == 0)
        return true;
    const uint64_t* bits = FTileBits.data() + size_t(drawn.TileX1 >> 6);
    for (int ty = ty1; ty < ty2; ++ty)
        if ((bits[size_t(ty) * size_t(FTileWords)] & mask) != 0)
            return true;
    return false;
}

void TSpriteEngine::GatherDraws() {
    FDraws.clear();
    for (const TSprite* sprite : FMovers)
        if (sprite->FDrawn.Look.Source && MeetsChanged(sprite->FDrawn))
            FDraws.push_back({sprite->FZ, sprite->FOrder, &sprite->FDrawn});
    // The resting looks in the cells under the changed rectangles (in tiles still): each cell
    // once, each look once.
    ++FRestVisit;
    for (const TBox& r : FRects)
        for (int cy = r.Y1 >> RestCellShiftY; cy <= (r.Y2 - 1) >> RestCellShiftY; ++cy)
            for (int cx = r.X1 >> RestCellShiftX; cx <= (r.X2 - 1) >> RestCellShiftX; ++cx) {
                const size_t cell = size_t(cy) * size_t(FRestCellsW) + size_t(cx);
                if (FRestCellSeen[cell] == FRestVisit)
                    continue;
                FRestCellSeen[cell] = FRestVisit;
                for (int slot : FRestCells[cell]) {
                    if (FRestSeen[size_t(slot)] == FRestVisit)
                        continue;
                    FRestSeen[size_t(slot)] = FRestVisit;
                    const TRestLook& rest = FRestLooks[size_t(slot)];
                    if (MeetsChanged(rest.Drawn))
                        FDraws.push_back({rest.Z, rest.Order, &rest.Drawn});
                }
            }
    // In draw order: ascending Z, the later placed first among equal Z.
    std::sort(FDraws.begin(), FDraws.end(), [](const TDraw& a, const TDraw& b) {
        return a.Z != b.Z ? a.Z < b.Z : a.Order > b.Order;
    });
}

void TSpriteEngine::RedrawChanged() {
    FRedrawn = 0;
    if (FChangedTiles.Empty())
        return;
    MergeChangedTiles();
    // Where each rectangle's run of tiles ends, what is to be drawn over them, then the
    // rectangles in pixels, cleared.
    FRectEnds.resize(FRects.size());
    for (size_t i = 0; i < FRects.size(); ++i)
        FRectEnds[i] = FRects[i].X2;
    GatherDraws();
    ClearChangedRects();
    if (FRectStamps.size() < FRects.size())
        FRectStamps.resize(FRects.size());
    FRectCleared.assign(FRects.size(), 0);
    for (const TDraw& draw : FDraws)
        DrawOverChanged(*draw.Drawn);
    // The rectangles no look met are cleared only.
    TSurface& surface = *Surface;
    for (size_t id = 0; id < FRects.size(); ++id)
        if (!FRectCleared[id]) {
            const TBox& r = FRects[id];
            surface.FillRect(r.X1, r.Y1, r.X2, r.Y2, 0);
        }
}

void TSpriteEngine::ClearUnder(const TSpriteLook& look, const TBox& r) {
    // Where the first look drawn over the rectangle shows wholly it hides the clear: only the
    // rest of the rectangle is cleared, at most four strips around it.
    TSurface& surface = *Surface;
    const TBox c{std::max(r.X1, look.X), std::max(r.Y1, look.Y),
                 int(std::min<int64_t>(r.X2, int64_t(look.X) + look.W)),
                 int(std::min<int64_t>(r.Y2, int64_t(look.Y) + look.H))};
    if (c.Empty() ||
        !look.Source->OpaqueOver(look.SrcX + (c.X1 - look.X), look.SrcY + (c.Y1 - look.Y),
                                 c.X2 - c.X1, c.Y2 - c.Y1)) {
        surface.FillRect(r.X1, r.Y1, r.X2, r.Y2, 0);
        return;
    }
    surface.FillRect(r.X1, r.Y1, r.X2, c.Y1, 0);
    surface.FillRect(r.X1, c.Y2, r.X2, r.Y2, 0);
    surface.FillRect(r.X1, c.Y1, c.X1, c.Y2, 0);
    surface.FillRect(c.X2, c.Y1, r.X2, c.Y2, 0);
}

void TSpriteEngine::MergeChangedTiles() {
    // Each row's runs, a run going on the rectangle of the same run in the row above. Every tile
    // holds the number of its rectangle, plus one.
    FRects.clear();
    FOpen.clear();
    for (int ty = FChangedTiles.Y1; ty < FChangedTiles.Y2; ++ty) {
        MergeRowRuns(ty);
        FOpen.swap(FNextOpen);
    }
}

void TSpriteEngine::MergeRowRuns(int ty) {
    const TBox c = FChangedTiles;
    const uint64_t* bits = FTileBits.data() + size_t(ty) * size_t(FTileWords);
    uint16_t* ids = FTileRect.data() + size_t(ty) * size_t(FTilesW);
    size_t open = 0; // FOpen holds the runs of the row above, left to right
    FNextOpen.clear();
    for (int tx = c.X1; tx < c.X2;) {
        // The next run of changed tiles: its first set bit, then its first clear one.
        const int from = NextBit(bits, tx, c.X2, true);
        if (from >= c.X2)
            break;
        tx = NextBit(bits, from, c.X2, false);
        while (open < FOpen.size() && FRects[FOpen[open]].X1 < from)
            ++open;
        size_t id;
        if (open < FOpen.size() && FRects[FOpen[open]].X1 == from && FRects[FOpen[open]].X2 == tx) {
            id = FOpen[open];
            FRects[id].Y2 = ty + 1;
        } else {
            id = FRects.size();
            FRects.push_back({from, ty, tx, ty + 1});
        }
        FNextOpen.push_back(id);
        std::fill(ids + from, ids + tx, uint16_t(id + 1));
    }
}

void TSpriteEngine::ClearChangedRects() {
    TSurface& surface = *Surface;
    const int tw = 1 << TileShiftX, th = 1 << TileShiftY;
    const int w = surface.Width, h = surface.Height;
    for (TBox& r : FRects) {
        r = {r.X1 * tw, r.Y1 * th, std::min(r.X2 * tw, w), std::min(r.Y2 * th, h)};
        surface.NoteChanged(r);
        FRedrawn += int64_t(r.X2 - r.X1) * (r.Y2 - r.Y1);
    }
}

void TSpriteEngine::DrawOverChanged(const TDrawnLook& drawn) {
    const TBox c = FChangedTiles;
    const int ty1 = std::max(drawn.TileY1, c.Y1), ty2 = std::min(drawn.TileY2, c.Y2);
    const int tx1 = drawn.TileX1, tx2 = drawn.TileX2;
    TSurface& surface = *Surface;
    // Each rectangle the look's tiles meet, once.
    ++FRectStamp;
    for (int ty = ty1; ty < ty2; ++ty) {
        const uint16_t* ids = FTileRect.data() + size_t(ty) * size_t(FTilesW);
        const uint64_t* bits = FTileBits.data() + size_t(ty) * size_t(FTileWords);
        for (int word = tx1 >> 6; word <= (tx2 - 1) >> 6; ++word) {
            // Only the changed tiles of the row, found by their bits, a run at a time: all the
            // tiles of a run are in its rectangle.
            uint64_t b = bits[word] & WordBits(word, tx1, tx2);
            while (b != 0) {
                const int tx = word * 64 + std::countr_zero(b);
                const size_t id = size_t(ids[tx]) - 1;
                b &= ~WordBits(word, 0, FRectEnds[id]);
                if (FRectStamps[id] == FRectStamp)
                    continue;
                FRectStamps[id] = FRectStamp;
                const TBox& r = FRects[id];
                if (!FRectCleared[id]) {
                    FRectCleared[id] = 1;
                    ClearUnder(drawn.Look, r);
                }
                DrawClipped(surface, drawn.Look, r.X1, r.Y1, r.X2, r.Y2);
            }
        }
    }
}
