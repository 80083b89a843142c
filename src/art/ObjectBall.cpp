// The ball: a small glowing pearl with a white core and a cyan rim. Its outline is a
// whole-number circle, since the boss tests its pixels against the ball's.
#include "art/ObjectMask.h"
#include "art/ObjectPictures.h"
#include "art/Paint.h"

#include <cmath>

namespace ObjectArt {

TPicture Ball() {
    const int n = BallSize;
    TMask mask(n, n);
    mask.AddEllipse(0, 0, n, n);
    TPicture p(n, n, RGB(0, 0, 0));
    const double c = n / 2.0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double dx = x + 0.5 - c, dy = y + 0.5 - c;
            double d = std::sqrt(dx * dx + dy * dy) / c;
            // The core is lit a little toward the top left, like everything in the game.
            double lx = x + 0.5 - (c - 1.5), ly = y + 0.5 - (c - 1.5);
            double core = std::sqrt(lx * lx + ly * ly) / c;
            TRGB col = d < 0.55 ? Paint::Mix(RGB(255, 255, 255), RGB(175, 245, 255), core / 0.7)
                       : d < 0.82
                           ? Paint::Mix(RGB(175, 245, 255), RGB(40, 205, 245), (d - 0.55) / 0.27)
                           : Paint::Mix(RGB(40, 205, 245), RGB(0, 95, 160), (d - 0.82) / 0.18);
            p.At(x, y) = col;
        }
    // The specular dot.
    Paint::FillCircle(p, c - 2.6, c - 2.8, 1.6, RGB(255, 255, 255));
    return Clip(p, mask, RGB(0, 0, 0));
}

} // namespace ObjectArt
