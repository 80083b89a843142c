// The engine's redraw of only what changed: after every change the surface must hold exactly
// what clearing it and drawing every sprite in Z order gives; the move pass passes still and
// resting sprites by without changing the order of the others.
#include "engine/SpriteEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A box as gtest shows it in a failure.
static void PrintTo(const TBox& box, std::ostream* out) {
    *out << "[" << box.X1 << ", " << box.X2 << ") x [" << box.Y1 << ", " << box.Y2 << ")";
}

namespace {

// A picture of w x h with a transparent hole in its middle; colours from seed.
TPicture Holed(int w, int h, uint32_t seed) {
    TPicture picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool hole = x > w / 4 && x < w * 3 / 4 && y > h / 3 && y < h * 2 / 3;
            picture.Pixels[size_t(y) * size_t(w) + size_t(x)] =
                hole ? RGB(255, 0, 255)
                     : RGB(uint8_t(seed * 40 + x * 8), uint8_t(seed * 90 + y * 16), uint8_t(seed));
        }
    return picture;
}

// Clearing a surface of that size and drawing every sprite on it, as the draw pass does.
TSurface FullRedraw(const TSpriteEngine& engine, const TSurface& like) {
    TSurface full(like.Width, like.Height);
    for (int i = 0; i < engine.DrawCount(); ++i) {
        TSprite* s = engine.DrawItems(i);
        if (s->Left() < full.Width && s->Right() > 0 && s->Top() < full.Height && s->Bottom() > 0)
            s->Draw(full);
    }
    return full;
}

// Every pixel of back that differs from before lies in a box the surface tells as changed.
void ExpectToldSince(TSurface& back, const std::vector<uint16_t>& before, const std::string& what) {
    std::vector<TBox> told;
    back.TakeChanges(told);
    for (int y = 0; y < back.Height; ++y)
        for (int x = 0; x < back.Width; ++x) {
            const size_t i = size_t(y) * size_t(back.Width) + size_t(x);
            if (before[i] == back.Pixels[i])
                continue;
            bool in = false;
            for (const TBox& b : told)
                in = in || (x >= b.X1 && x < b.X2 && y >= b.Y1 && y < b.Y2);
            ASSERT_TRUE(in) << "pixel (" << x << ", " << y << ") changed untold after " << what;
        }
}

// A sprite that draws by a Draw of its own, which the engine cannot see into.
class TOwnDraw : public TSprite {
public:
    using TSprite::TSprite;
    void Draw(TSurface& surface) override {
        surface.FillRect(Left(), Top(), Right(), Bottom(), 0x1234);
    }
};

struct RedrawFixture : ::testing::Test {
    TSpriteEngine Engine;
    TSurface Back{64, 48};
    TPictureCollectionItem Big, Frames;
    std::vector<TImageSprite*> S;

    void SetUp() override {
        Engine.Surface = &Back;
        Big.Picture = Holed(20, 16, 1);
        Big.TransparentColor = RGB(255, 0, 255);
        Big.Restore();
        Frames.Picture = Holed(24, 12, 2); // two frames of 12 x 12
        Frames.PatternWidth = 12;
        Frames.PatternHeight = 12;
        Frames.TransparentColor = RGB(255, 0, 255);
        Frames.Restore();
        // Overlapping sprites of several Z values, one partly off the surface.
        const struct {
            TPictureCollectionItem* Item;
            double X, Y;
            int Z;
        } places[] = {{&Big, 4, 4, 0},
                      {&Frames, 10, 8, 5},
                      {&Big, 14, 10, 5},
                      {&Frames, 56, 40, 2},
                      {&Big, -6, 30, 9}};
        for (const auto& p : places) {
            auto* s = new TImageSprite(Engine);
            s->SetImage(*p.Item);
            s->X = p.X;
            s->Y = p.Y;
            s->SetZ(p.Z);
            S.push_back(s);
        }
    }

    // Clearing and drawing everything, as the draw pass does.
    TSurface Expected() { return FullRedraw(Engine, Back); }
    void ExpectToldSince(const std::vector<uint16_t>& before, const char* what) {
        ::ExpectToldSince(Back, before, what);
    }
};

TEST_F(RedrawFixture, EveryChangeShowsAsAFullRedraw) {
    const struct {
        const char* What;
        std::function<void(RedrawFixture&)> Change;
    } changes[] = {
        {"nothing", [](RedrawFixture&) {}},
        {"a move across others", [](RedrawFixture& f) { f.S[1]->X += 7; }},
        {"a move by a fraction of a pixel", [](RedrawFixture& f) { f.S[2]->Y += 0.25; }},
        {"the next frame", [](RedrawFixture& f) { f.S[1]->FramePos = 1; }},
        {"no frame", [](RedrawFixture& f) { f.S[1]->FramePos = 5; }},
        {"beneath the others of its Z", [](RedrawFixture& f) { f.S[2]->SetZ(5); }},
        {"to the bottom", [](RedrawFixture& f) { f.S[2]->SetZ(-3); }},
        {"another picture", [](RedrawFixture& f) { f.S[0]->SetImage(f.Frames); }},
        {"a bigger box", [](RedrawFixture& f) { f.S[3]->Width = 40; }},
        {"off the surface", [](RedrawFixture& f) { f.S[4]->X = -100; }},
        {"back on it", [](RedrawFixture& f) { f.S[4]->X = -3; }},
        // Still and resting sprites are passed by until something tells the engine.
        {"comes to rest", [](RedrawFixture& f) { f.S[1]->SetResting(true); }},
        {"a resting sprite's next frame", [](RedrawFixture& f) { f.S[1]->FramePos = 1; }},
        {"a resting sprite's other picture", [](RedrawFixture& f) { f.S[1]->Image = &f.Big; }},
        {"made still", [](RedrawFixture& f) { f.S[3]->SetStill(); }},
        {"a still sprite's other picture", [](RedrawFixture& f) { f.S[3]->Image = &f.Big; }},
        {"a move over resting and still ones", [](RedrawFixture& f) { f.S[0]->X += 9; }},
        {"a resting sprite restacked", [](RedrawFixture& f) { f.S[1]->SetZ(1); }},
        {"written over under a still one",
         [](RedrawFixture& f) { f.Back.FillRect(50, 38, 60, 44, 0xF800); }},
        {"woken and moved",
         [](RedrawFixture& f) {
             f.S[1]->SetResting(false);
             f.S[1]->X -= 5;
         }},
        {"resting again where it went", [](RedrawFixture& f) { f.S[1]->SetResting(true); }},
        {"a still sprite freed",
         [](RedrawFixture& f) {
             f.S[3]->MarkDead();
             f.Engine.SweepDead();
             f.S.erase(f.S.begin() + 3);
         }},
        {"freed",
         [](RedrawFixture& f) {
             f.S[2]->MarkDead();
             f.Engine.SweepDead();
             f.S.erase(f.S.begin() + 2);
         }},
        {"a new sprite",
         [](RedrawFixture& f) {
             auto* s = new TImageSprite(f.Engine);
             s->SetImage(f.Big);
             s->X = 30;
             s->Y = 20;
             s->SetZ(1);
             f.S.push_back(s);
         }},
        {"bars drawn over the frame",
         [](RedrawFixture& f) { f.Back.FillRect(20, 30, 50, 34, 0x07E0); }},
        {"pixels written and told",
         [](RedrawFixture& f) {
             f.Back.Pixels[5] = 0xFFFF;
             f.Back.Damage(5, 0, 6, 1);
         }},
        {"a picture rebuilt",
         [](RedrawFixture& f) {
             f.Big.Picture = Holed(20, 16, 7);
             f.Big.Restore();
         }},
        {"a sprite with a Draw of its own",
         [](RedrawFixture& f) {
             auto* s = new TOwnDraw(f.Engine);
             s->X = 2;
             s->Y = 2;
             s->Width = 9;
             s->Height = 9;
             s->SetZ(20);
         }},
        {"that sprite gone",
         [](RedrawFixture& f) {
             for (int i = 0; i < f.Engine.Count(); ++i)
                 if (dynamic_cast<TOwnDraw*>(f.Engine.Items(i)))
                     f.Engine.Items(i)->MarkDead();
             f.Engine.SweepDead();
         }},
        {"it all again", [](RedrawFixture& f) { f.S[0]->X += 1; }},
    };
    // The changes the surface tells a presenter cover every pixel that changed, too.
    std::vector<uint16_t> presented = Back.Pixels;
    Engine.Redraw();
    ASSERT_EQ(Back.Pixels, Expected().Pixels) << "the first redraw";
    ExpectToldSince(presented, "the first redraw");
    for (const auto& c : changes) {
        presented = Back.Pixels;
        c.Change(*this);
        Engine.Redraw();
        ASSERT_EQ(Back.Pixels, Expected().Pixels) << "after " << c.What;
        ExpectToldSince(presented, c.What);
    }
    // Nothing changed since: nothing is redrawn, the picture stays, nothing is told.
    Engine.Redraw();
    EXPECT_EQ(Engine.RedrawnPixels(), 0);
    EXPECT_EQ(Back.Pixels, Expected().Pixels);
    std::vector<TBox> told;
    Back.TakeChanges(told);
    EXPECT_TRUE(told.empty());
    // Drawn over after the redraw, before the present (the status bars): told as well.
    presented = Back.Pixels;
    Back.FillRect(40, 2, 60, 6, 0x07E0);
    ExpectToldSince(presented, "bars after the redraw");
}

// Where the first look drawn over a changed rectangle shows wholly, the clear under it is left
// out: the rest of the rectangle must still be cleared, whatever was written there, and a
// look with a hole or a transparent edge hides nothing.
TEST(RedrawCovers, WhatTheFirstLookDoesNotHideIsCleared) {
    const struct {
        const char* What;
        bool Keyed;
        int HoleX1, HoleY1, HoleX2, HoleY2; // the transparent part of the picture below
        double X, Y;                        // where it lies
    } cases[] = {
        {"an opaque picture over part of the change", false, 0, 0, 0, 0, 5, 3},
        {"an opaque picture over all of it", false, 0, 0, 0, 0, 0, 0},
        {"a hole under the mover", true, 10, 6, 20, 14, 0, 0},
        {"a transparent left edge", true, 0, 0, 3, 30, 2, 1},
        {"a transparent bottom row", true, 0, 29, 40, 30, 0, -4},
    };
    for (const auto& c : cases) {
        TSpriteEngine engine;
        TSurface back(48, 40);
        engine.Surface = &back;
        TPictureCollectionItem under, mover;
        under.Picture = TPicture(40, 30, RGB(20, 90, 160));
        for (int y = c.HoleY1; y < c.HoleY2; ++y)
            for (int x = c.HoleX1; x < c.HoleX2; ++x)
                under.Picture.At(x, y) = RGB(255, 0, 255);
        under.Transparent = c.Keyed;
        under.TransparentColor = RGB(255, 0, 255);
        under.Restore();
        mover.Picture = Holed(8, 6, 3);
        mover.TransparentColor = RGB(255, 0, 255);
        mover.Restore();
        TImageSprite below(engine), above(engine);
        below.SetImage(under);
        below.X = c.X;
        below.Y = c.Y;
        below.SetStill();
        above.SetImage(mover);
        above.SetZ(1);
        engine.Redraw();
        for (int step = 0; step < 8; ++step) {
            above.X = step * 5 - 3;
            above.Y = step * 4 - 2;
            // Every other step the surface is written over first: all of it is redrawn then.
            if (step % 2 == 0)
                back.FillRect(0, 0, 48, 40, 0xFFFF);
            engine.Redraw();
            TSurface full(back.Width, back.Height);
            below.Draw(full);
            above.Draw(full);
            ASSERT_EQ(back.Pixels, full.Pixels) << c.What << ", step " << step;
        }
    }
}

// The redraw looks only at the sprites that move and at the still and resting ones it was told
// of: a field of still sprites costs it nothing while nothing changes them.
TEST(RedrawLooks, StillAndRestingSpritesArePassedByUntilTold) {
    TSpriteEngine engine;
    TSurface back(64, 48);
    engine.Surface = &back;
    TPictureCollectionItem item;
    item.Picture = Holed(8, 8, 3);
    item.TransparentColor = RGB(255, 0, 255);
    item.Restore();
    std::vector<TImageSprite*> field;
    for (int i = 0; i < 40; ++i) {
        auto* s = new TImageSprite(engine);
        s->SetImage(item);
        s->X = 8 * (i % 8);
        s->Y = 8 * (i / 8);
        if (i % 2)
            s->SetResting(true);
        else
            s->SetStill();
        field.push_back(s);
    }
    auto* mover = new TImageSprite(engine);
    mover->SetImage(item);
    engine.Redraw();
    EXPECT_EQ(engine.LookedAt(), 41) << "the first redraw looks at everything";
    mover->X += 3;
    engine.Redraw();
    EXPECT_EQ(engine.LookedAt(), 1);
    field[4]->FramePos = 0; // the same frame: nothing changed, nothing told
    field[5]->Image = &item;
    engine.Redraw();
    EXPECT_EQ(engine.LookedAt(), 1);
    field[6]->SetZ(2);
    field[7]->LookChanged();
    engine.Redraw();
    EXPECT_EQ(engine.LookedAt(), 3);
    field[9]->SetResting(false); // moves again: looked at every time
    engine.Redraw();
    engine.Redraw();
    EXPECT_EQ(engine.LookedAt(), 2);
}

TEST_F(RedrawFixture, RedrawsOnlyAroundWhatChanged) {
    Engine.Redraw();
    EXPECT_EQ(Engine.RedrawnPixels(), 64 * 48);
    S[3]->X -= 1; // 12 x 12, one pixel left: a 13 x 12 change within 16 x 8 tiles
    Engine.Redraw();
    EXPECT_GT(Engine.RedrawnPixels(), 0);
    EXPECT_LE(Engine.RedrawnPixels(), 32 * 16);
    Engine.FullRedraw = true;
    Engine.Redraw();
    EXPECT_EQ(Engine.RedrawnPixels(), 64 * 48);
    EXPECT_EQ(Back.Pixels, Expected().Pixels);
}

// A large sprite that only moves up or down has its rows moved with it on the surface, the rest
// redrawn: every frame still what a full redraw gives, at the surface's edges, with sprites
// over it and under it (seen through its hole) changing, and with the surface drawn on.
TEST(RedrawMovedRows, EveryFrameShowsAsAFullRedraw) {
    struct TScene {
        TSpriteEngine Engine;
        TSurface Back{200, 160};
        TPictureCollectionItem Panel, Small, Frames;
        TImageSprite* Big = nullptr;
        std::vector<TImageSprite*> Others;
        TImageSprite* Add(TPictureCollectionItem& item, double x, double y, int z) {
            auto* s = new TImageSprite(Engine);
            s->SetImage(item);
            s->X = x;
            s->Y = y;
            s->SetZ(z);
            Others.push_back(s);
            return s;
        }
    };
    using TStep = std::function<void(TScene&, int tick)>;
    // Less than half the panel: its strip left behind and what lies over it or under it.
    constexpr int64_t Strip = 128 * 96 / 2, Both = 128 * 96 * 2;
    const struct {
        const char* What;
        double X, Y;
        TStep Setup, Step;
        // The most a redraw that moved rows may redraw besides (0: no rows are to be moved).
        int64_t MostRedrawn;
    } cases[] = {
        {"lifted alone", 30, 40, nullptr, [](TScene& s, int) { s.Big->Y -= 4; }, Strip},
        {"sunk alone", 30, 20, nullptr, [](TScene& s, int) { s.Big->Y += 3; }, Strip},
        {"lifted off the top", 30, 10, nullptr, [](TScene& s, int) { s.Big->Y -= 7; }, Strip},
        {"risen from below the bottom", 30, 150, nullptr, [](TScene& s, int) { s.Big->Y -= 5; },
         Strip},
        {"sunk off the bottom", 30, 40, nullptr, [](TScene& s, int) { s.Big->Y += 6; }, Strip},
        {"come down from above", 30, -90, nullptr, [](TScene& s, int) { s.Big->Y += 5; }, Strip},
        {"over the left edge", -20, 40, nullptr, [](TScene& s, int) { s.Big->Y -= 4; }, Strip},
        {"over the right edge", 100, 40, nullptr, [](TScene& s, int) { s.Big->Y += 4; }, Strip},
        {"under a still sprite", 30, 40,
         [](TScene& s, int) { s.Add(s.Small, 60, 50, 5)->SetStill(); },
         [](TScene& s, int) { s.Big->Y -= 4; }, Strip},
        {"under a sprite moving across it", 30, 40,
         [](TScene& s, int) { s.Add(s.Small, 20, 60, 5); },
         [](TScene& s, int) {
             s.Big->Y -= 4;
             s.Others[0]->X += 9;
         },
         Strip},
        {"over a sprite whose frame changes", 30, 40,
         [](TScene& s, int) { s.Add(s.Frames, 90, 80, -5); },
         [](TScene& s, int tick) {
             s.Big->Y -= 4;
             s.Others[0]->FramePos = tick % 2;
         },
         Strip},
        {"over a resting sprite", 30, 40,
         [](TScene& s, int) { s.Add(s.Small, 80, 70, -5)->SetResting(true); },
         [](TScene& s, int) { s.Big->Y -= 4; }, Strip},
        {"drawn on between redraws", 30, 40, nullptr,
         [](TScene& s, int tick) {
             s.Big->Y -= 4;
             s.Back.FillRect(40, 60 + tick, 120, 66 + tick, 0x07E0);
         },
         Strip},
        {"a sprite over it freed", 30, 40, [](TScene& s, int) { s.Add(s.Small, 70, 60, 5); },
         [](TScene& s, int tick) {
             s.Big->Y -= 4;
             if (tick == 3) {
                 s.Others[0]->MarkDead();
                 s.Engine.SweepDead();
             }
         },
         Strip},
        {"beside another large one moving", 0, 40,
         [](TScene& s, int) { s.Add(s.Panel, 60, 30, 2); },
         [](TScene& s, int) {
             s.Big->Y -= 4;
             s.Others[0]->Y += 2;
         },
         Both},
        {"by half a pixel", 30, 40, nullptr, [](TScene& s, int) { s.Big->Y -= 0.5; }, Strip},
        {"by its height", 30, 40, nullptr, [](TScene& s, int) { s.Big->Y -= 96; }, 0},
        {"sideways too", 30, 40, nullptr,
         [](TScene& s, int) {
             s.Big->Y -= 4;
             s.Big->X += 1;
         },
         0},
    };
    for (const auto& c : cases) {
        TScene scene;
        scene.Engine.Surface = &scene.Back;
        const struct {
            TPictureCollectionItem& Item;
            int W, H;
            uint32_t Seed;
        } pictures[] = {
            {scene.Panel, 128, 96, 4}, {scene.Small, 30, 20, 5}, {scene.Frames, 48, 24, 6}};
        for (const auto& p : pictures) {
            p.Item.Picture = Holed(p.W, p.H, p.Seed);
            p.Item.TransparentColor = RGB(255, 0, 255);
        }
        scene.Frames.PatternWidth = scene.Frames.PatternHeight = 24;
        for (const auto& p : pictures)
            p.Item.Restore();
        scene.Big = new TImageSprite(scene.Engine);
        scene.Big->SetImage(scene.Panel);
        scene.Big->X = c.X;
        scene.Big->Y = c.Y;
        if (c.Setup)
            c.Setup(scene, 0);
        scene.Engine.Redraw();
        int64_t moved = 0;
        for (int tick = 1; tick <= 30; ++tick) {
            const std::vector<uint16_t> presented = scene.Back.Pixels;
            c.Step(scene, tick);
            scene.Engine.Redraw();
            const std::string what = std::string(c.What) + ", tick " + std::to_string(tick);
            ASSERT_EQ(scene.Back.Pixels, FullRedraw(scene.Engine, scene.Back).Pixels) << what;
            ExpectToldSince(scene.Back, presented, what);
            moved += scene.Engine.MovedPixels();
            // The rows moved are not redrawn as well.
            if (scene.Engine.MovedPixels() > 0) {
                EXPECT_LT(scene.Engine.RedrawnPixels(), c.MostRedrawn) << what;
            }
        }
        EXPECT_EQ(moved > 0, c.MostRedrawn > 0) << c.What;
    }
}

// Boxes noted faster than a presenter takes them are kept as their hull: fewer, none lost.
TEST(SurfaceChanges, ManyNotedBoxesBecomeTheirHull) {
    TSurface surface(64, 48);
    for (int i = 0; i < 3000; ++i)
        surface.NoteChanged({i % 64, (i / 64) % 48, i % 64 + 1, (i / 64) % 48 + 1});
    surface.NoteChanged({-5, -5, 2, 2});   // clipped to the surface
    surface.NoteChanged({70, 10, 90, 20}); // off it: nothing
    std::vector<TBox> told;
    surface.TakeChanges(told);
    EXPECT_LE(told.size(), 1024u);
    for (int i = 0; i < 3000; ++i) {
        const int x = i % 64, y = (i / 64) % 48;
        bool in = false;
        for (const TBox& b : told)
            in = in || (x >= b.X1 && x < b.X2 && y >= b.Y1 && y < b.Y2);
        ASSERT_TRUE(in) << "(" << x << ", " << y << ") lost";
    }
    for (const TBox& b : told) {
        EXPECT_GE(b.X1, 0);
        EXPECT_GE(b.Y1, 0);
        EXPECT_LE(b.X2, 64);
        EXPECT_LE(b.Y2, 48);
    }
    told.clear();
    surface.TakeChanges(told);
    EXPECT_TRUE(told.empty()) << "taken once";
}

// Up to MostChanges boxes are told as they were noted; the next one first turns those kept into
// their hull, and is told after it.
TEST(SurfaceChanges, BoxesBecomeTheirHullOnlyPastTheMost) {
    const struct {
        size_t Notes;
        bool Hull;
    } cases[] = {{TSurface::MostChanges - 1, false},
                 {TSurface::MostChanges, false},
                 {TSurface::MostChanges + 1, true}};
    for (const auto& c : cases) {
        TSurface surface(64, 48);
        std::vector<TBox> noted;
        for (size_t i = 0; i < c.Notes; ++i) {
            const int x = int(i % 64), y = int(i / 64 % 48);
            noted.push_back({x, y, x + 1, y + 1});
            surface.NoteChanged(noted.back());
        }
        std::vector<TBox> expected = noted;
        if (c.Hull) {
            TBox hull = noted[0];
            for (size_t i = 0; i < TSurface::MostChanges; ++i)
                hull = {std::min(hull.X1, noted[i].X1), std::min(hull.Y1, noted[i].Y1),
                        std::max(hull.X2, noted[i].X2), std::max(hull.Y2, noted[i].Y2)};
            expected = {hull, noted.back()};
        }
        std::vector<TBox> told;
        surface.TakeChanges(told);
        EXPECT_EQ(told, expected) << c.Notes << " boxes noted";
    }
}

// A sprite that notes its moves.
class TMover : public TImageSprite {
public:
    TMover(TSpriteEngine& engine, std::vector<std::string>& log, std::string name)
        : TImageSprite(engine), Log(log), Name(std::move(name)) {}
    std::vector<std::string>& Log;
    std::string Name;
    std::function<void()> Then;
    void OnMove(int LagCount) override {
        TImageSprite::OnMove(LagCount);
        Log.push_back(Name);
        if (Then)
            Then();
    }
};

TEST(MovePass, PassesStillAndRestingSpritesByInCreationOrder) {
    const struct {
        const char* What;
        // Run on the sprites a..e before the pass, and by c during it.
        std::function<void(std::vector<TMover*>&)> Before, During;
        std::vector<std::string> Moved, Next;
    } cases[] = {
        {"none still", [](auto&) {}, nullptr, {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
        {"still and resting ones",
         [](auto& s) {
             s[1]->SetStill();
             s[3]->SetResting(true);
         },
         nullptr,
         {"a", "c", "e"},
         {"a", "c", "e"}},
        {"c comes to rest in its move",
         [](auto&) {},
         [](auto& s) { s[2]->SetResting(true); },
         {"a", "b", "c", "d", "e"},
         {"a", "b", "d", "e"}},
        {"c makes an earlier one still",
         [](auto&) {},
         [](auto& s) { s[0]->SetStill(); },
         {"a", "b", "c", "d", "e"},
         {"b", "c", "d", "e"}},
        {"c wakes an earlier one",
         [](auto& s) { s[1]->SetResting(true); },
         [](auto& s) { s[1]->SetResting(false); },
         {"a", "c", "d", "e"},
         {"a", "b", "c", "d", "e"}},
        {"c wakes a later one",
         [](auto& s) { s[3]->SetResting(true); },
         [](auto& s) { s[3]->SetResting(false); },
         {"a", "b", "c", "d", "e"},
         {"a", "b", "c", "d", "e"}},
        {"c frees a later one",
         [](auto&) {},
         [](auto& s) {
             s[3]->MarkDead();
             s[3]->Engine.SweepDead();
         },
         {"a", "b", "c", "e"},
         {"a", "b", "c", "e"}},
    };
    for (const auto& c : cases) {
        TSpriteEngine engine;
        std::vector<std::string> log;
        std::vector<TMover*> s;
        for (const char* name : {"a", "b", "c", "d", "e"})
            s.push_back(new TMover(engine, log, name));
        c.Before(s);
        bool once = true;
        if (c.During)
            s[2]->Then = [&] {
                if (once)
                    c.During(s);
                once = false;
            };
        engine.MoveAll(1);
        EXPECT_EQ(log, c.Moved) << c.What;
        log.clear();
        engine.MoveAll(1);
        EXPECT_EQ(log, c.Next) << c.What << ", the next pass";
    }
}

// A resting sprite is still found by collision checks, by place.
TEST(MovePass, RestingSpritesAreStillHit) {
    TSpriteEngine engine;
    std::vector<std::string> log;
    auto* rest = new TMover(engine, log, "rest");
    rest->Width = rest->Height = 10;
    rest->SetResting(true);
    auto* probe = new TMover(engine, log, "probe");
    probe->Width = probe->Height = 10;
    probe->X = 5;
    EXPECT_EQ(probe->CheckCollisions(), 1);
    probe->X = 10;
    EXPECT_EQ(probe->CheckCollisions(), 0);
    rest->SetResting(false);
    rest->X = 12;
    EXPECT_EQ(probe->CheckCollisions(), 1);
}

} // namespace
