// The sprite engine's passes, the animation step, collisions and drawing.
#include "engine/SpriteEngine.h"

#include <algorithm>
#include <cmath>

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
    Engine.InsertDraw(this);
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
    auto& movers = Engine.FMovers;
    auto at = std::find(movers.begin(), movers.end(), this);
    if (at != movers.end())
        movers.erase(at);
    Engine.FStillList.push_back(this);
    Engine.FGridDirty = true;
}

int TSprite::CheckCollisions() {
    if (FDead || !Collidable)
        return 0;
    const int left = Left(), top = Top(), right = Right(), bottom = Bottom();
    // Only the sprites there are now take part: any made by a handler is left out.
    const uint64_t before = Engine.FNextSeq;
    TSpriteEngine& engine = Engine;
    if (engine.FScratch.size() <= engine.FDepth)
        engine.FScratch.resize(engine.FDepth + 1);
    std::vector<TSprite*>& candidates = engine.FScratch[engine.FDepth];
    engine.Candidates(left, top, right, bottom, candidates);
    ++engine.FDepth;
    struct TDepth {
        TSpriteEngine& Engine;
        ~TDepth() { --Engine.FDepth; }
    } depth{engine};
    int calls = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        TSprite* other = candidates[i];
        if (other == this || other->FSeq >= before || !other->Collidable)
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
    auto* image = dynamic_cast<TImageSprite*>(&other);
    if (!image)
        return true;
    return FramesTouch(*this, *image);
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
    FGridDirty = true;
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
    // In creation order within each cell, as the still list is.
    std::sort(FStillList.begin(), FStillList.end(),
              [](const TSprite* a, const TSprite* b) { return a->FSeq < b->FSeq; });
    for (TSprite* s : FStillList) {
        // An empty box still counts where its corner lies.
        const int cx1 = (s->Left() >> CellShift) - FGridX;
        const int cy1 = (s->Top() >> CellShift) - FGridY;
        const int cx2 = std::max(cx1, ((s->Right() - 1) >> CellShift) - FGridX);
        const int cy2 = std::max(cy1, ((s->Bottom() - 1) >> CellShift) - FGridY);
        for (int cy = cy1; cy <= cy2; ++cy)
            for (int cx = cx1; cx <= cx2; ++cx)
                FCells[size_t(cy) * size_t(FGridW) + size_t(cx)].push_back(s);
    }
}

void TSpriteEngine::Candidates(int l, int t, int r, int b, std::vector<TSprite*>& out) {
    if (FGridDirty)
        RebuildGrid();
    FStillHits.clear();
    if (FGridW > 0) {
        ++FStamp;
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
                for (TSprite* s : FCells[size_t(cy) * size_t(FGridW) + size_t(cx)])
                    if (s->FStamp != FStamp) {
                        s->FStamp = FStamp;
                        FStillHits.push_back(s);
                    }
        std::sort(FStillHits.begin(), FStillHits.end(),
                  [](const TSprite* a, const TSprite* b) { return a->FSeq < b->FSeq; });
    }
    // Merge the two creation-ordered lists.
    out.clear();
    std::merge(FMovers.begin(), FMovers.end(), FStillHits.begin(), FStillHits.end(),
               std::back_inserter(out),
               [](const TSprite* a, const TSprite* b) { return a->FSeq < b->FSeq; });
}

void TSpriteEngine::InsertDraw(TSprite* sprite) {
    // Bisection: before the first sprite whose Z is at least this one's.
    auto at = std::lower_bound(FDrawList.begin(), FDrawList.end(), sprite->FZ,
                               [](const TSprite* s, int z) { return s->FZ < z; });
    FDrawList.insert(at, sprite);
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
    if (sprite->FStill) {
        drop(FStillList);
        FGridDirty = true;
    } else {
        drop(FMovers);
    }
}

void TSpriteEngine::MoveAll(int LagCount) {
    const size_t n = FList.size();
    for (size_t i = 0; i < n && i < FList.size(); ++i)
        FList[i]->OnMove(LagCount);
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
