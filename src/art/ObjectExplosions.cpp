// The explosions: the big one a shot turns into on the boss ("Explosion01") and the small
// quick one of a bomb blown up by a shot ("Explosion02"). Their outlines come from whole-number
// geometry, since they take the place of sprites that collide pixel by pixel.
#include "art/ObjectMask.h"
#include "art/ObjectPictures.h"
#include "art/Paint.h"

#include <cmath>
#include <vector>

namespace ObjectArt {

namespace {

constexpr TRGB Black = RGB(0, 0, 0);

// One frame of an explosion: a fireball of radius Radius with lumpy edges, hollowed to a ring
// of inner radius Hole when that is above 0, with Sparks thin streaks reaching SparkReach from
// the centre; Heat (0..1) says how hot it still burns.
struct TBlast {
    int Radius;
    int Hole;
    double Heat;
    int Lumps;
    int Sparks;
    int SparkReach;
};

// The colour of fire at temperature t (0 smoke, 1 white heat).
TRGB FireColour(double t) {
    static const TRGB Ramp[6] = {RGB(55, 28, 22),   RGB(140, 32, 16),   RGB(228, 82, 20),
                                 RGB(255, 160, 40), RGB(255, 234, 120), RGB(255, 255, 236)};
    if (t <= 0)
        return Ramp[0];
    if (t >= 1)
        return Ramp[5];
    int i = int(t * 5);
    return Paint::Mix(Ramp[i], Ramp[i + 1], t * 5 - i);
}

TPicture BlastFrame(int size, const TBlast& b, uint32_t seed) {
    const int c = size / 2;
    TMask mask(size, size), sparks(size, size);
    mask.AddEllipse(c - b.Radius, c - b.Radius, 2 * b.Radius, 2 * b.Radius);
    // Lumps of fire around the edge make it billow rather than look like a disc.
    for (int i = 0; i < b.Lumps; ++i) {
        int step = i * 32 / b.Lumps + Jitter(i, 1, seed, 4);
        int lump = b.Radius / 3 + Jitter(i, 2, seed, b.Radius / 6 + 1);
        int reach = b.Radius * 3 / 4;
        int x = c + reach * Cos32(step) / 1024, y = c + reach * Sin32(step) / 1024;
        mask.AddEllipse(x - lump, y - lump, 2 * lump, 2 * lump);
    }
    if (b.Hole > 0) {
        mask.CutEllipse(c - b.Hole, c - b.Hole, 2 * b.Hole, 2 * b.Hole);
        // The ring tears: bites out of its inner edge.
        for (int i = 0; i < b.Lumps / 2; ++i) {
            int step = Jitter(i, 3, seed, 32);
            int bite = b.Hole / 3 + 1;
            int x = c + b.Hole * Cos32(step) / 1024, y = c + b.Hole * Sin32(step) / 1024;
            mask.CutEllipse(x - bite, y - bite, 2 * bite, 2 * bite);
        }
    }
    // Sparks: thin wedges from inside the fire out to their reach.
    for (int i = 0; i < b.Sparks; ++i) {
        int step = i * 32 / b.Sparks + Jitter(i, 4, seed, 3);
        int from = b.Hole > b.Radius / 2 ? b.Hole : b.Radius / 2,
            to = b.SparkReach - Jitter(i, 5, seed, b.SparkReach / 5 + 1);
        int cs = Cos32(step), sn = Sin32(step);
        int width = size > 40 ? 2 : 1;
        sparks.AddPolygon(
            {{c + from * cs / 1024 - width * sn / 1024, c + from * sn / 1024 + width * cs / 1024},
             {c + to * cs / 1024, c + to * sn / 1024},
             {c + from * cs / 1024 + width * sn / 1024 + (cs > 0 ? 1 : 0),
              c + from * sn / 1024 - width * cs / 1024 + (sn > 0 ? 1 : 0)}});
    }
    TPicture p(size, size, Black);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - c, dy = y + 0.5 - c;
            double d = std::sqrt(dx * dx + dy * dy) / (b.Radius * 1.2);
            // Grain at two scales: a soft mottle and a little fine flicker.
            double grain = 0.75 * (SoftNoise(x, y, size / 10.0, seed) - 0.5) +
                           0.25 * (Paint::Noise(x, y, seed + 7) - 0.5);
            if (mask.At(x, y)) {
                double t = b.Heat * (1.05 - 0.8 * d) + 0.35 * grain;
                // Where the fireball has cleared, its inner edge still glows.
                if (b.Hole > 0) {
                    double r = std::sqrt(dx * dx + dy * dy) - b.Hole;
                    t += 0.3 * b.Heat * (r < 6 ? 1 - r / 6 : 0);
                }
                p.At(x, y) = FireColour(t);
            } else if (sparks.At(x, y)) {
                mask.Set(x, y);
                p.At(x, y) = FireColour(0.55 + 0.45 * b.Heat - 0.3 * d * (1 - b.Heat));
            }
        }
    return Clip(p, mask, Black);
}

} // namespace

TPicture BigExplosion() {
    static const TBlast Frames[7] = {{12, 0, 1.00, 6, 8, 30},   {22, 0, 0.98, 8, 10, 40},
                                     {29, 0, 0.90, 9, 10, 42},  {34, 12, 0.78, 10, 8, 43},
                                     {37, 20, 0.62, 11, 6, 43}, {38, 26, 0.48, 12, 5, 43},
                                     {36, 30, 0.34, 12, 4, 42}};
    std::vector<TPicture> frames;
    for (int f = 0; f < 7; ++f)
        frames.push_back(BlastFrame(88, Frames[f], 0xE1u + uint32_t(f)));
    return Row(frames);
}

TPicture SmallExplosion() {
    static const TBlast Frames[6] = {{7, 0, 1.00, 5, 8, 11},  {10, 0, 0.97, 6, 8, 12},
                                     {11, 0, 0.86, 7, 8, 12}, {11, 5, 0.70, 7, 6, 12},
                                     {11, 7, 0.52, 7, 4, 12}, {9, 0, 0.30, 6, 0, 0}};
    std::vector<TPicture> frames;
    for (int f = 0; f < 6; ++f)
        frames.push_back(BlastFrame(24, Frames[f], 0xE2u + uint32_t(f)));
    return Row(frames);
}

} // namespace ObjectArt
