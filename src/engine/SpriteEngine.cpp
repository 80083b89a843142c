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

int TSprite::CheckCollisions() {
    if (FDead || !Collidable)
        return 0;
    const int left = Left(), top = Top(), right = Right(), bottom = Bottom();
    const size_t n = Engine.FList.size();
    int calls = 0;
    for (size_t i = 0; i < n && i < Engine.FList.size(); ++i) {
        TSprite* other = Engine.FList[i];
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
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        delete *it;
    FClearing = false;
}

void TSpriteEngine::Register(TSprite* sprite) {
    FList.push_back(sprite);
    InsertDraw(sprite);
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
