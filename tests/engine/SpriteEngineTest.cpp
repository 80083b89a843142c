// The sprite engine's rules: boxes, draw order, the move pass, dead sweeps, collisions,
// animation and the pixel test.
#include "engine/SpriteEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace {

// A sprite that records what happens to it.
class TProbe : public TImageSprite {
public:
    TProbe(TSpriteEngine& engine, std::vector<std::string>& log, std::string name)
        : TImageSprite(engine), Log(log), Name(std::move(name)) {}
    std::vector<std::string>& Log;
    std::string Name;
    std::function<void(TProbe&)> OnMoveDo;
    std::function<void(TProbe&, TSprite*)> OnHit;
    void OnMove(int LagCount) override {
        TImageSprite::OnMove(LagCount);
        Log.push_back("move " + Name);
        if (OnMoveDo)
            OnMoveDo(*this);
    }
    void OnCollision(TSprite* Other, bool& Done) override {
        Log.push_back("hit " + Name + ">" + static_cast<TProbe*>(Other)->Name);
        if (OnHit)
            OnHit(*this, Other);
        Done = false;
    }
};

struct EngineFixture : ::testing::Test {
    TSpriteEngine Engine;
    std::vector<std::string> Log;
    TProbe* Make(const std::string& name, double x = 0, double y = 0, int w = 10, int h = 10) {
        auto* s = new TProbe(Engine, Log, name);
        s->X = x;
        s->Y = y;
        s->Width = w;
        s->Height = h;
        return s;
    }
    std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        for (int i = 0; i < Engine.DrawCount(); ++i)
            names.push_back(static_cast<TProbe*>(Engine.DrawItems(i))->Name);
        return names;
    }
};

TEST_F(EngineFixture, BoxesTruncateTowardZeroAndTouchingBoxesDoNotCollide) {
    TProbe* a = Make("a", -0.5, 0.7);
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(a->Top(), 0);
    EXPECT_EQ(a->Right(), 10);
    Make("edge", 10, 0);       // shares the right edge only
    Make("below", 0, 10);      // shares the bottom edge only
    Make("overlap", 9.9, 9.9); // trunc gives 9: overlaps by one pixel
    EXPECT_EQ(a->CheckCollisions(), 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"hit a>overlap"}));
}

TEST_F(EngineFixture, SetZKeepsPlaceForSameZAndGoesBeneathEqualZ) {
    TProbe* a = Make("a");
    TProbe* b = Make("b");
    TProbe* c = Make("c");
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"c", "b", "a"})); // each new Z 0 goes first
    a->SetZ(5);
    b->SetZ(5);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"c", "b", "a"}));
    a->SetZ(5); // unchanged: keeps its place above b
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"c", "b", "a"}));
    c->SetZ(10);
    c->SetZ(5); // receives Z 5 last: drawn first among the fives
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"c", "b", "a"}));
    b->SetZ(-1);
    EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(EngineFixture, SpriteMadeDuringMovePassMovesNextTick) {
    TProbe* a = Make("a");
    bool made = false;
    a->OnMoveDo = [&](TProbe&) {
        if (!made) {
            made = true;
            Make("child");
        }
    };
    Engine.MoveAll(1);
    EXPECT_EQ(Log, (std::vector<std::string>{"move a"}));
    EXPECT_EQ(Engine.DrawCount(), 2); // already in the draw list
    Log.clear();
    Engine.MoveAll(1);
    EXPECT_EQ(Log, (std::vector<std::string>{"move a", "move child"}));
}

TEST_F(EngineFixture, DeadSpriteStillMovesInItsTurnAndIsFreedOnce) {
    TProbe* a = Make("a");
    TProbe* b = Make("b");
    TSpriteRef<TProbe> refB(b);
    a->OnMoveDo = [&](TProbe&) {
        b->MarkDead();
        b->MarkDead(); // twice: freed once
    };
    b->OnMoveDo = [&](TProbe& self) { EXPECT_EQ(self.CheckCollisions(), 0); };
    Make("overlapping", 1, 1);
    Engine.MoveAll(1);
    EXPECT_EQ(Log, (std::vector<std::string>{"move a", "move b", "move overlapping"}));
    EXPECT_EQ(Engine.DeadCount(), 1);
    EXPECT_TRUE(refB);
    Engine.SweepDead();
    EXPECT_FALSE(refB);
    EXPECT_EQ(refB.Get(), nullptr);
    EXPECT_EQ(Engine.Count(), 2);
    EXPECT_EQ(Engine.DrawCount(), 2);
}

TEST_F(EngineFixture, CheckerGetsEveryOverlapEvenAfterMarkingItselfDead) {
    TProbe* c = Make("c");
    Make("x", 2, 2);
    TProbe* y = Make("y", 4, 4);
    c->OnHit = [&](TProbe& self, TSprite*) {
        self.MarkDead();
        self.Collidable = false;
        self.X = 500; // the recorded box stays
    };
    EXPECT_EQ(c->CheckCollisions(), 2);
    EXPECT_EQ(Log, (std::vector<std::string>{"hit c>x", "hit c>y"}));
    y->Collidable = false;
    Log.clear();
    TProbe* d = Make("d", 4, 4);
    EXPECT_EQ(d->CheckCollisions(), 1); // y and c have left the collisions
    EXPECT_EQ(Log, (std::vector<std::string>{"hit d>x"}));
}

TEST_F(EngineFixture, DeadSpriteStillFoundWhileCollidable) {
    TProbe* a = Make("a");
    TProbe* b = Make("b", 5, 5);
    b->MarkDead();
    EXPECT_EQ(a->CheckCollisions(), 1);
    EXPECT_EQ(b->CheckCollisions(), 0); // a dead checker finds nothing
}

struct TAnimationCase {
    bool Looped;
    int Count;
    double Pos, Speed;
    int Lag;
    double ExpectPos, ExpectSpeed;
};

class AnimationTest : public ::testing::TestWithParam<TAnimationCase> {};

TEST_P(AnimationTest, Step) {
    const TAnimationCase& c = GetParam();
    TSpriteEngine engine;
    TImageSprite sprite(engine);
    sprite.FrameLooped = c.Looped;
    sprite.FrameCount = c.Count;
    sprite.FramePos = c.Pos;
    sprite.FrameSpeed = c.Speed;
    sprite.OnMove(c.Lag);
    EXPECT_NEAR(sprite.FramePos, c.ExpectPos, 1e-9);
    EXPECT_NEAR(sprite.FrameSpeed, c.ExpectSpeed, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimationTest,
                         ::testing::Values(
                             // non-looped stops at the last frame with speed 0
                             TAnimationCase{false, 8, 7.3, 1.0, 1, 7, 0},
                             // looped wraps 7.5 + 1 to 0.5
                             TAnimationCase{true, 8, 7.5, 1.0, 1, 0.5, 1.0},
                             // looped backwards wraps into range
                             TAnimationCase{true, 4, 0.5, -1.0, 1, 3.5, -1.0},
                             // no frames, not looped: frame 0 always
                             TAnimationCase{false, 0, 0, 0.015, 16, 0, 0},
                             // looped without frames resets to 0
                             TAnimationCase{true, 0, 2.0, 0.5, 3, 0, 0.5},
                             // lag scales the step
                             TAnimationCase{true, 7, 0, 0.015, 100, 1.5, 0.015}));

// A picture with an opaque square of side n at (x, y), the rest the key colour.
TPictureCollectionItem Square(int w, int h, int x, int y, int n) {
    TPictureCollectionItem item;
    item.Picture = TPicture(w, h, RGB(0, 0, 0));
    for (int j = y; j < y + n; ++j)
        for (int i = x; i < x + n; ++i)
            item.Picture.At(i, j) = RGB(200, 10, 10);
    item.Transparent = true;
    item.TransparentColor = 0;
    item.Restore();
    return item;
}

TEST(PixelTest, DecidedByOpaquePixelsOfTheDrawnFrames) {
    TSpriteEngine engine;
    TPictureCollectionItem a = Square(10, 10, 0, 0, 3); // opaque in its top-left corner
    TPictureCollectionItem b = Square(10, 10, 7, 7, 3); // opaque in its bottom-right corner
    TImageSprite sa(engine), sb(engine);
    sa.SetImage(a);
    sb.SetImage(b);
    sa.PixelTest = true;
    sb.X = 5;
    sb.Y = 5; // boxes overlap on 5..9, but a's opaque pixels are 0..2
    EXPECT_FALSE(sa.TestCollision(sb));
    EXPECT_TRUE(sb.TestCollision(sa)); // b has no pixel test: passes
    sb.X = -6;
    sb.Y = -6; // b's opaque square now covers 1..3
    EXPECT_TRUE(sa.TestCollision(sb));
    sa.FramePos = 5; // outside the item's frames: nothing drawn, nothing touches
    EXPECT_FALSE(sa.TestCollision(sb));
}

// Two frames that each show one pixel, the second frame of a strip of two against a single
// frame, at widths on both sides of 64 pixels and moved by every offset that keeps the frames
// overlapping: they touch exactly where the two pixels land on one place.
TEST(PixelTest, WideFramesTouchWhereTheirPixelsMeetAtEveryOffset) {
    struct TCase {
        int W, H, AX, AY, BX, BY; // frame size, the pixel of a, the pixel of b
    };
    const TCase cases[] = {{3, 2, 0, 0, 2, 1},    {64, 2, 63, 1, 0, 0},   {65, 3, 64, 2, 1, 0},
                           {70, 1, 5, 0, 66, 0},  {130, 2, 129, 0, 0, 1}, {130, 2, 64, 1, 127, 1},
                           {200, 1, 63, 0, 64, 0}};
    for (const TCase& c : cases) {
        TSpriteEngine engine;
        TPictureCollectionItem strip; // two frames side by side: a's pixel in the second
        strip.Picture = TPicture(2 * c.W, c.H, RGB(0, 0, 0));
        strip.Picture.At(c.W + c.AX, c.AY) = RGB(200, 10, 10);
        strip.Picture.At(c.BX, c.BY) = RGB(10, 200, 10); // in the first frame, never drawn
        strip.PatternWidth = c.W;
        strip.PatternHeight = c.H;
        strip.Transparent = true;
        strip.TransparentColor = 0;
        strip.Restore();
        TPictureCollectionItem single = Square(c.W, c.H, c.BX, c.BY, 1);
        TImageSprite a(engine), b(engine);
        a.SetImage(strip);
        a.FramePos = 1;
        a.PixelTest = true;
        b.SetImage(single);
        for (int dy = 1 - c.H; dy < c.H; ++dy)
            for (int dx = 1 - c.W; dx < c.W; ++dx) {
                b.X = dx;
                b.Y = dy;
                const bool meet = c.AX == c.BX + dx && c.AY == c.BY + dy;
                ASSERT_EQ(a.TestCollision(b), meet)
                    << "frames " << c.W << " x " << c.H << ", b moved by " << dx << ", " << dy;
            }
    }
}

TEST(DrawPass, DrawsInZOrderCentredAndSkipsWhatIsOutside) {
    TSpriteEngine engine;
    TSurface surface(20, 20);
    engine.Surface = &surface;
    TPictureCollectionItem red = Square(4, 4, 0, 0, 4);
    TPictureCollectionItem blue;
    blue.Picture = TPicture(2, 2, RGB(0, 0, 255));
    blue.Transparent = false;
    blue.Restore();
    TImageSprite top(engine), below(engine), off(engine);
    top.SetImage(blue);
    top.Width = 4; // box wider than the frame: the frame is drawn centred
    top.Height = 4;
    top.SetZ(5);
    below.SetImage(red);
    off.SetImage(blue);
    off.X = 30; // wholly outside: skipped
    engine.DrawAll();
    EXPECT_EQ(surface.Pixels[0], To565(RGB(200, 10, 10)));
    EXPECT_EQ(surface.Pixels[1 * 20 + 1], To565(RGB(0, 0, 255)));
    EXPECT_EQ(surface.Pixels[2 * 20 + 2], To565(RGB(0, 0, 255)));
    EXPECT_EQ(surface.Pixels[3 * 20 + 3], To565(RGB(200, 10, 10)));
}

} // namespace

namespace {

// Still sprites are found by place; a check must still visit exactly the sprites a walk over
// the whole list in creation order would, in that order.
TEST_F(EngineFixture, StillSpritesAreFoundAsAWalkOverTheListWouldFindThem) {
    uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(n));
    };
    std::vector<TProbe*> sprites;
    for (int i = 0; i < 300; ++i) {
        TProbe* s =
            Make("s" + std::to_string(i), next(900) - 100, next(700) - 100, next(60), next(40));
        if (next(3) == 0)
            s->Collidable = false;
        if (next(2) == 0)
            s->SetStill();
        sprites.push_back(s);
    }
    for (int round = 0; round < 2; ++round) {
        for (TProbe* c : sprites) {
            if (c->Dead())
                continue;
            std::vector<std::string> expected;
            for (int i = 0; i < Engine.Count(); ++i) {
                auto* o = static_cast<TProbe*>(Engine.Items(i));
                if (o == c || !o->Collidable || !c->Collidable)
                    continue;
                if (o->Left() < c->Right() && o->Right() > c->Left() && o->Top() < c->Bottom() &&
                    o->Bottom() > c->Top())
                    expected.push_back("hit " + c->Name + ">" + o->Name);
            }
            Log.clear();
            c->CheckCollisions();
            EXPECT_EQ(Log, expected) << c->Name;
        }
        // Free some still and some moving sprites, then check again.
        for (size_t i = 0; i < sprites.size(); i += 7)
            sprites[i]->MarkDead();
        Engine.SweepDead();
        sprites.clear();
        for (int i = 0; i < Engine.Count(); ++i)
            sprites.push_back(static_cast<TProbe*>(Engine.Items(i)));
    }
}

TEST_F(EngineFixture, SpriteMadeByAHandlerIsNotVisitedByTheRunningCheck) {
    TProbe* c = Make("c");
    TProbe* wall = Make("wall", 2, 2);
    wall->SetStill();
    c->OnHit = [&](TProbe&, TSprite*) {
        TProbe* late = Make("late", 1, 1);
        late->SetStill();
        Make("late2", 1, 1);
    };
    EXPECT_EQ(c->CheckCollisions(), 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"hit c>wall"}));
}

} // namespace

namespace {

// What a handler of the checking sprite does to the others while its check runs, and what the
// check then visits: the sprites there when it started, in creation order, each once, with
// their boxes and collidability as they are when their turn comes.
struct TDuringCheckCase {
    const char* Name;
    std::function<void(EngineFixture&, std::vector<TProbe*>&)> OnFirstHit;
    std::vector<std::string> Expected;
};

class DuringCheckTest : public EngineFixture,
                        public ::testing::WithParamInterface<TDuringCheckCase> {};

TEST_P(DuringCheckTest, VisitsWhatWasThereInCreationOrder) {
    // c checks; a and b overlap it, far does not; wall and rest are found by place. The
    // first hit is on a, created first.
    TProbe* a = Make("a", 1, 1);
    TProbe* c = Make("c", 0, 0, 40, 10);
    TProbe* wall = Make("wall", 20, 0, 40, 40);
    wall->SetStill();
    TProbe* b = Make("b", 5, 5);
    TProbe* far = Make("far", 200, 0);
    TProbe* rest = Make("rest", 30, 2, 70, 5);
    rest->SetResting(true);
    std::vector<TProbe*> all{a, c, wall, b, far, rest};
    bool first = true;
    c->OnHit = [&](TProbe&, TSprite*) {
        if (first) {
            first = false;
            GetParam().OnFirstHit(*this, all);
        }
    };
    c->CheckCollisions();
    EXPECT_EQ(Log, GetParam().Expected);
}

const std::vector<std::string> Untouched{"hit c>a", "hit c>wall", "hit c>b", "hit c>rest"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DuringCheckTest,
    ::testing::Values(
        TDuringCheckCase{"nothing", [](EngineFixture&, std::vector<TProbe*>&) {}, Untouched},
        TDuringCheckCase{"a later mover set resting is still visited",
                         [](EngineFixture&, std::vector<TProbe*>& s) { s[3]->SetResting(true); },
                         Untouched},
        TDuringCheckCase{"a resting one set moving is visited once",
                         [](EngineFixture&, std::vector<TProbe*>& s) { s[5]->SetResting(false); },
                         Untouched},
        TDuringCheckCase{"a later mover made not collidable is passed by",
                         [](EngineFixture&, std::vector<TProbe*>& s) { s[3]->Collidable = false; },
                         {"hit c>a", "hit c>wall", "hit c>rest"}},
        TDuringCheckCase{"a later mover moved away is passed by",
                         [](EngineFixture&, std::vector<TProbe*>& s) { s[3]->X = 500; },
                         {"hit c>a", "hit c>wall", "hit c>rest"}},
        TDuringCheckCase{"a mover moved onto the box is visited in its turn",
                         [](EngineFixture&, std::vector<TProbe*>& s) { s[4]->X = 35; },
                         {"hit c>a", "hit c>wall", "hit c>b", "hit c>far", "hit c>rest"}},
        TDuringCheckCase{"sprites made meanwhile are left out",
                         [](EngineFixture& f, std::vector<TProbe*>&) {
                             f.Make("new", 2, 2);
                             f.Make("newwall", 2, 2)->SetStill();
                         },
                         Untouched},
        TDuringCheckCase{"a check inside the handler leaves the outer one whole",
                         [](EngineFixture&, std::vector<TProbe*>& s) {
                             s[3]->SetResting(true);
                             s[3]->CheckCollisions(); // b meets a and c
                         },
                         {"hit c>a", "hit b>a", "hit b>c", "hit c>wall", "hit c>b", "hit c>rest"}}),
    [](const ::testing::TestParamInfo<TDuringCheckCase>& info) {
        std::string name;
        for (const char* p = info.param.Name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
