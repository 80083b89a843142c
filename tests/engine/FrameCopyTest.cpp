// The present path's pixel work: the changed rectangles cover every changed pixel and nothing
// of an unchanged frame, and the converted, scaled copy puts every pixel's colour where a plain
// per-pixel copy would, whichever code path (vector or scalar) a row length takes.
#include "engine/sdl/FrameCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using FrameCopy::TExpand;
using FrameCopy::TRect;

// Every differing pixel inside a rectangle; rectangles within the frame and apart.
void ExpectCovered(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int w, int h,
                   const std::vector<TRect>& rects) {
    std::vector<int> cover(a.size(), 0);
    for (const TRect& r : rects) {
        ASSERT_GE(r.X, 0);
        ASSERT_GE(r.Y, 0);
        ASSERT_GT(r.W, 0);
        ASSERT_GT(r.H, 0);
        ASSERT_LE(r.X + r.W, w);
        ASSERT_LE(r.Y + r.H, h);
        for (int y = r.Y; y < r.Y + r.H; ++y)
            for (int x = r.X; x < r.X + r.W; ++x)
                ++cover[size_t(y) * size_t(w) + size_t(x)];
    }
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_LE(cover[i], 1) << "pixel " << i << " sent twice";
        if (a[i] != b[i]) {
            EXPECT_EQ(cover[i], 1) << "changed pixel " << i << " not sent";
        }
    }
}

TEST(FrameCopyChanges, CoverEveryChangedPixelAndNothingOfAnUnchangedFrame) {
    // Widths that end inside a vector step and heights that end inside a band.
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{37, 21}, std::pair{8, 8}}) {
        std::mt19937 random(uint32_t(w * h));
        std::vector<uint16_t> before(size_t(w) * size_t(h));
        for (uint16_t& p : before)
            p = uint16_t(random());
        std::vector<uint16_t> now = before;
        std::vector<TRect> rects;
        FrameCopy::ChangedRects(now.data(), before.data(), w, h, rects);
        EXPECT_TRUE(rects.empty()) << w << "x" << h;
        for (int round = 0; round < 200; ++round) {
            // A few pixels anywhere, the first and last of the frame among them now and then.
            const int changes = int(random() % 6);
            for (int k = 0; k < changes; ++k) {
                size_t at = random() % now.size();
                if (round % 17 == 0)
                    at = k % 2 ? now.size() - 1 : 0;
                now[at] = uint16_t(now[at] ^ (1 + random() % 0xFFFF));
            }
            FrameCopy::ChangedRects(now.data(), before.data(), w, h, rects);
            ExpectCovered(now, before, w, h, rects);
            if (changes == 0) {
                EXPECT_TRUE(rects.empty());
            }
            before = now;
        }
    }
}

TEST(FrameCopyChanges, AColumnOverManyBandsIsOneRectangle) {
    const int w = 64, h = 64;
    std::vector<uint16_t> before(size_t(w) * size_t(h), 0), now = before;
    for (int y = 3; y < 50; ++y)
        now[size_t(y) * w + 10] = 1;
    std::vector<TRect> rects;
    FrameCopy::ChangedRects(now.data(), before.data(), w, h, rects);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (TRect{10, 0, 1, 56}));
}

// Looking only inside the areas the game names: every changed pixel there is found, nothing
// outside them is looked at, and areas partly off the frame are clipped to it.
TEST(FrameCopyChanges, WithinAreasFindsTheirChangesAndLooksNowhereElse) {
    const int w = 100, h = 70;
    const std::vector<TRect> areas = {{5, 3, 40, 20}, {30, 10, 30, 30}, {90, 60, 50, 50}};
    auto inArea = [&](int x, int y) {
        for (const TRect& a : areas)
            if (x >= a.X && x < a.X + a.W && y >= a.Y && y < a.Y + a.H)
                return true;
        return false;
    };
    std::mt19937 random(7);
    std::vector<uint16_t> before(size_t(w) * size_t(h));
    for (uint16_t& p : before)
        p = uint16_t(random());
    for (int round = 0; round < 100; ++round) {
        std::vector<uint16_t> now = before;
        std::vector<bool> changedInside(now.size(), false);
        for (int k = 0; k < 8; ++k) {
            const int x = int(random() % w), y = int(random() % h);
            const size_t at = size_t(y) * w + size_t(x);
            now[at] = uint16_t(now[at] ^ (1 + random() % 0xFFFF));
            changedInside[at] = inArea(x, y);
        }
        std::vector<TRect> rects;
        FrameCopy::ChangedRectsWithin(now.data(), before.data(), w, h, areas, rects);
        std::vector<bool> covered(now.size(), false);
        for (const TRect& r : rects) {
            ASSERT_LE(r.X + r.W, w);
            ASSERT_LE(r.Y + r.H, h);
            for (int y = r.Y; y < r.Y + r.H; ++y)
                for (int x = r.X; x < r.X + r.W; ++x) {
                    ASSERT_TRUE(inArea(x, y)) << "looked at (" << x << ", " << y << ")";
                    covered[size_t(y) * w + size_t(x)] = true;
                }
        }
        for (size_t i = 0; i < now.size(); ++i) {
            if (changedInside[i]) {
                EXPECT_TRUE(covered[i]) << "changed pixel " << i << " not sent";
            }
        }
    }
}

// Taking the changes in one pass: afterwards the last frame equals the new one inside the areas
// and is untouched outside them; every changed pixel went out in a band while the last frame
// still held its old value there; the bands lie inside the rectangles given back, which are
// those of the plain search wherever the areas do not overlap.
TEST(FrameCopyChanges, TakingInOnePassBringsTheLastFrameUpToDateAndSendsEveryChange) {
    const int w = 100, h = 70;
    struct TCase {
        const char* Name;
        std::vector<TRect> Areas;
    };
    const std::vector<TCase> cases = {
        {"apart", {{5, 3, 40, 20}, {60, 30, 30, 30}}},
        {"overlapping", {{5, 3, 40, 20}, {30, 10, 30, 30}}},
        {"one inside another", {{10, 10, 60, 40}, {20, 20, 10, 10}}},
        {"partly off the frame", {{90, 60, 50, 50}, {-10, -5, 20, 20}}},
        {"empty and whole", {{40, 40, 0, 9}, {0, 0, w, h}}},
    };
    std::mt19937 random(11);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto inArea = [&](int x, int y) {
            for (const TRect& a : c.Areas)
                if (x >= a.X && x < a.X + a.W && y >= a.Y && y < a.Y + a.H)
                    return true;
            return false;
        };
        const bool apart = std::string(c.Name) == "apart";
        for (int round = 0; round < 50; ++round) {
            std::vector<uint16_t> before(size_t(w) * size_t(h));
            for (uint16_t& p : before)
                p = uint16_t(random());
            std::vector<uint16_t> now = before;
            for (int k = 0; k < 12; ++k) {
                const size_t at = size_t(random() % (w * h));
                now[at] = uint16_t(now[at] ^ (1 + random() % 0xFFFF));
            }
            const std::vector<uint16_t> old = before;
            std::vector<TRect> plain, taken;
            FrameCopy::ChangedRectsWithin(now.data(), old.data(), w, h, c.Areas, plain);
            std::vector<bool> sent(now.size(), false);
            FrameCopy::TakeChangedRectsWithin(
                now.data(), before.data(), w, h, c.Areas, taken, [&](const TRect& band) {
                    for (int y = band.Y; y < band.Y + band.H; ++y)
                        for (int x = band.X; x < band.X + band.W; ++x) {
                            const size_t at = size_t(y) * w + size_t(x);
                            // Brought up to date by the time it is handed on.
                            ASSERT_EQ(before[at], now[at]);
                            sent[at] = true;
                        }
                });
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t at = size_t(y) * w + size_t(x);
                    if (inArea(x, y)) {
                        ASSERT_EQ(before[at], now[at]) << "(" << x << ", " << y << ") left old";
                        if (now[at] != old[at]) {
                            ASSERT_TRUE(sent[at]) << "(" << x << ", " << y << ") not sent";
                        }
                    } else {
                        ASSERT_EQ(before[at], old[at]) << "(" << x << ", " << y << ") written";
                        ASSERT_FALSE(sent[at]) << "(" << x << ", " << y << ") sent";
                    }
                }
            for (size_t i = 0; i < now.size(); ++i) {
                if (!sent[i])
                    continue;
                const int x = int(i % w), y = int(i / w);
                const bool inside = std::any_of(taken.begin(), taken.end(), [&](const TRect& r) {
                    return x >= r.X && x < r.X + r.W && y >= r.Y && y < r.Y + r.H;
                });
                ASSERT_TRUE(inside) << "(" << x << ", " << y << ") outside what was given back";
            }
            if (apart) {
                EXPECT_EQ(taken, plain);
            }
        }
    }
}

// The vector code and the scalar code agree on all 65536 pixels, at every start and length.
TEST(FrameCopyConvert, VectorAndScalarAgreeOnEveryPixel) {
    std::vector<uint16_t> all(65536 + 16);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = uint16_t(i);
    for (TExpand how : {TExpand::Copy, TExpand::Scaled}) {
        std::vector<uint32_t> out(all.size());
        for (int start : {0, 1, 3}) {
            FrameCopy::RowTo8888(all.data() + start, out.data(), 65536, how);
            for (int i = 0; i < 65536; ++i)
                ASSERT_EQ(out[size_t(i)], FrameCopy::To8888(uint16_t(i + start), how))
                    << "pixel " << i + start;
        }
    }
}

// The two expansions where they meet the ends and where they part.
TEST(FrameCopyConvert, ExpansionsKeepBlackBlackAndDifferOnlyInGreenAndTheTopByte) {
    EXPECT_EQ(FrameCopy::To8888(0, TExpand::Copy), 0xFF000000u);
    EXPECT_EQ(FrameCopy::To8888(0, TExpand::Scaled), 0u);
    EXPECT_EQ(FrameCopy::To8888(0xFFFF, TExpand::Copy) & 0xFFFFFF, 0xFFFEFFu);
    EXPECT_EQ(FrameCopy::To8888(0xFFFF, TExpand::Scaled), 0xFFFFFFu);
    for (int p = 0; p < 65536; ++p) {
        const uint32_t copy = FrameCopy::To8888(uint16_t(p), TExpand::Copy);
        const uint32_t scaled = FrameCopy::To8888(uint16_t(p), TExpand::Scaled);
        ASSERT_EQ(copy & 0xFF00FF, scaled & 0xFF00FF) << p;
        // Every channel rises with its bits.
        if ((p & 31) < 31) {
            ASSERT_LT(copy & 0xFF, FrameCopy::To8888(uint16_t(p + 1), TExpand::Copy) & 0xFF);
        }
    }
}

// A rectangle copied at scales 1 to 3 into 32-bit and 16-bit targets with an offset: each target
// pixel holds its frame pixel's colour, and nothing outside the rectangle's place is touched.
TEST(FrameCopyScale, EveryTargetPixelShowsItsFramePixel) {
    const int w = 45, h = 19;
    std::vector<uint16_t> frame(size_t(w) * h);
    std::mt19937 random(7);
    for (uint16_t& p : frame)
        p = uint16_t(random());
    const TRect rect{5, 3, 33, 11};
    std::vector<uint32_t> scratch;
    for (int bytes : {4, 2}) {
        for (int scale = 1; scale <= 3; ++scale) {
            const int ox = 7, oy = 2;
            const int tw = ox + w * scale + 3, th = oy + h * scale + 1;
            const int pitch = tw * bytes + 8;
            std::vector<uint8_t> target(size_t(pitch) * th, 0xAB);
            FrameCopy::TTarget t;
            t.Pixels = target.data();
            t.Pitch = pitch;
            t.BytesPerPixel = bytes;
            t.OriginX = ox;
            t.OriginY = oy;
            t.Scale = scale;
            t.Expand = scale == 1 ? TExpand::Copy : TExpand::Scaled;
            FrameCopy::CopyRect(frame.data(), w, rect, t, scratch);
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x) {
                    const uint8_t* at = target.data() + size_t(y) * pitch + size_t(x) * bytes;
                    uint32_t got = 0;
                    std::memcpy(&got, at, size_t(bytes));
                    const int fx = (x - ox) / scale, fy = (y - oy) / scale;
                    const bool inside =
                        x >= ox + rect.X * scale && x < ox + (rect.X + rect.W) * scale &&
                        y >= oy + rect.Y * scale && y < oy + (rect.Y + rect.H) * scale;
                    uint32_t want = bytes == 4 ? 0xABABABABu : 0xABABu;
                    if (inside) {
                        const uint16_t p = frame[size_t(fy) * w + size_t(fx)];
                        want = bytes == 4 ? FrameCopy::To8888(p, t.Expand) : p;
                    }
                    ASSERT_EQ(got, want)
                        << bytes << " bytes, scale " << scale << " at " << x << "," << y;
                }
        }
    }
}

} // namespace

namespace {

using FrameCopy::TFit;

// The picture's place on common screens and windows: the largest size of its shape, centred.
TEST(FrameCopyFit, LargestSizeOfTheFramesShapeCentred) {
    struct TCase {
        int WindowW, WindowH;
        TFit Want;
        int Whole;
    };
    const TCase cases[] = {
        {1920, 1080, {240, 0, 1440, 1080, 800, 600}, 0},
        {2560, 1440, {320, 0, 1920, 1440, 800, 600}, 0},
        {1280, 1024, {0, 32, 1280, 960, 800, 600}, 0},
        {2560, 1600, {213, 0, 2133, 1600, 800, 600}, 0},
        {1600, 1200, {0, 0, 1600, 1200, 800, 600}, 2},
        {3000, 1800, {300, 0, 2400, 1800, 800, 600}, 3},
        {3000, 2250, {0, 0, 3000, 2250, 800, 600}, 0},
        {2400, 2000, {0, 100, 2400, 1800, 800, 600}, 3},
        {800, 600, {0, 0, 800, 600, 800, 600}, 1},
        {400, 300, {0, 0, 400, 300, 800, 600}, 0},
        {1599, 1200, {0, 0, 1599, 1199, 800, 600}, 0},
    };
    for (const TCase& c : cases) {
        const TFit fit = FrameCopy::FitInside(c.WindowW, c.WindowH, 800, 600);
        EXPECT_EQ(fit, c.Want) << c.WindowW << "x" << c.WindowH << " gives " << fit.X << ","
                               << fit.Y << " " << fit.W << "x" << fit.H;
        EXPECT_EQ(fit.WholeScale(), c.Whole) << c.WindowW << "x" << c.WindowH;
        EXPECT_EQ(fit.Fractional(), c.Whole == 0 && fit.W > 800) << c.WindowW << "x" << c.WindowH;
    }
}

// One channel of a 32-bit pixel.
int Channel(uint32_t p, int shift) {
    return int((p >> shift) & 0xFF);
}

// Scaling up by factors that are not whole: each target pixel is the average of the frame pixels
// its square covers (within rounding), a target pixel within one frame pixel is that pixel's
// colour exactly, and every frame column shows as a run of exact pixels as wide as the next, give
// or take one.
TEST(FrameCopySharp, TargetPixelsAverageTheFramePixelsTheyCover) {
    const int w = 40, h = 30;
    std::vector<uint16_t> frame(size_t(w) * h);
    std::mt19937 random(11);
    for (uint16_t& p : frame)
        p = uint16_t(random());
    for (const auto& [ow, oh] : {std::pair{72, 54}, {64, 48}, {53, 39}, {117, 88}}) {
        FrameCopy::TSharpScale sharp;
        sharp.Resize(w, h, ow, oh);
        std::vector<uint32_t> out(size_t(ow) * oh, 0);
        FrameCopy::TTarget target;
        target.Pixels = reinterpret_cast<uint8_t*>(out.data());
        target.Pitch = ow * 4;
        sharp.Draw(frame.data(), {0, 0, ow, oh}, target, TExpand::Scaled);
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) {
                // The target pixel's square in frame pixels, and the frame pixels it covers.
                const double x1 = double(x) * w / ow, x2 = double(x + 1) * w / ow;
                const double y1 = double(y) * h / oh, y2 = double(y + 1) * h / oh;
                double want[3] = {0, 0, 0};
                for (int fy = int(y1); fy < h && fy < y2; ++fy)
                    for (int fx = int(x1); fx < w && fx < x2; ++fx) {
                        const double cover = (std::min(x2, fx + 1.0) - std::max(x1, double(fx))) *
                                             (std::min(y2, fy + 1.0) - std::max(y1, double(fy)));
                        const uint32_t p =
                            FrameCopy::To8888(frame[size_t(fy) * w + size_t(fx)], TExpand::Scaled);
                        for (int c = 0; c < 3; ++c)
                            want[c] += cover * Channel(p, 16 - 8 * c);
                    }
                const double area = (x2 - x1) * (y2 - y1);
                const uint32_t got = out[size_t(y) * ow + size_t(x)];
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(Channel(got, 16 - 8 * c), want[c] / area, 3.0)
                        << ow << "x" << oh << " at " << x << "," << y << " channel " << c;
                const bool inside =
                    int(x1) == int(std::ceil(x2) - 1) && int(y1) == int(std::ceil(y2) - 1);
                if (inside) {
                    ASSERT_EQ(
                        got, FrameCopy::To8888(frame[size_t(y1) * w + size_t(x1)], TExpand::Scaled))
                        << ow << "x" << oh << " at " << x << "," << y;
                }
            }
        // The target columns wholly inside each frame column.
        std::vector<int> exactRun(size_t(w), 0);
        for (int x = 0; x < ow; ++x) {
            const double x1 = double(x) * w / ow, x2 = double(x + 1) * w / ow;
            if (int(x1) == int(std::ceil(x2) - 1))
                ++exactRun[size_t(x1)];
        }
        const auto [least, most] = std::minmax_element(exactRun.begin(), exactRun.end());
        EXPECT_LE(*most - *least, 1) << ow << "x" << oh << ": uneven pixel widths";
    }
}

// The changed rectangles of a run of frames, sent at a fractional size, leave the target exactly
// as one whole copy of the last frame would: no seam at any rectangle's edge. At a whole multiple
// too, and nothing is written outside the picture's place.
TEST(FrameCopySharp, ChangedRectanglesShowWhatAWholeCopyShows) {
    const int w = 96, h = 72;
    std::mt19937 random(5);
    std::vector<uint16_t> frame(size_t(w) * h), before;
    for (uint16_t& p : frame)
        p = uint16_t(random());
    for (const auto& [ww, wh] : {std::pair{192, 108}, {160, 128}, {200, 150}, {288, 216}}) {
        const TFit fit = FrameCopy::FitInside(ww, wh, w, h);
        std::vector<uint32_t> window(size_t(ww) * wh, 0xDEADBEEF), whole(window);
        FrameCopy::TTarget target;
        target.Pitch = ww * 4;
        target.Expand = TExpand::Scaled;
        std::vector<uint32_t> row;
        std::vector<TRect> written, changed;
        FrameCopy::TFitCopy copy;
        copy.SetFit(fit);
        target.Pixels = reinterpret_cast<uint8_t*>(window.data());
        copy.Copy(frame.data(), {{0, 0, w, h}}, target, row, nullptr);
        for (int step = 0; step < 40; ++step) {
            before = frame;
            // A few small blocks of new colour, one of them at an edge of the frame.
            for (int k = 0; k < 3; ++k) {
                const int bw = 1 + int(random() % 9), bh = 1 + int(random() % 9);
                const int bx = k == 0 ? w - bw : int(random() % unsigned(w - bw));
                const int by = int(random() % unsigned(h - bh));
                const uint16_t colour = uint16_t(random());
                for (int y = by; y < by + bh; ++y)
                    for (int x = bx; x < bx + bw; ++x)
                        frame[size_t(y) * w + size_t(x)] = colour;
            }
            FrameCopy::ChangedRects(frame.data(), before.data(), w, h, changed);
            copy.Copy(frame.data(), changed, target, row, &written);
            ASSERT_EQ(written.size(), changed.size());
            for (const TRect& r : written) {
                EXPECT_GE(r.X, fit.X);
                EXPECT_GE(r.Y, fit.Y);
                EXPECT_LE(r.X + r.W, fit.X + fit.W);
                EXPECT_LE(r.Y + r.H, fit.Y + fit.H);
            }
        }
        target.Pixels = reinterpret_cast<uint8_t*>(whole.data());
        FrameCopy::TFitCopy fresh;
        fresh.SetFit(fit);
        fresh.Copy(frame.data(), {{0, 0, w, h}}, target, row, nullptr);
        for (int y = 0; y < wh; ++y)
            for (int x = 0; x < ww; ++x) {
                const size_t i = size_t(y) * ww + size_t(x);
                const bool picture =
                    x >= fit.X && x < fit.X + fit.W && y >= fit.Y && y < fit.Y + fit.H;
                ASSERT_EQ(window[i], whole[i]) << ww << "x" << wh << " at " << x << "," << y;
                if (!picture) {
                    ASSERT_EQ(window[i], 0xDEADBEEFu) << ww << "x" << wh << " at " << x << "," << y;
                }
            }
    }
}

} // namespace
