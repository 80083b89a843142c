// The start logo and the game-over panel that slide over the playfield.
#include "art/FrameParts.h"
#include "art/Paint.h"

#include <string>

namespace FrameArt {

namespace {

using namespace Paint;

// A tiny scene: a wall of the game's own blocks, the ball on its way up, the paddle below.
void Scene(TPicture& p, int x, int y) {
    const TObjectPictures objects;
    const int kinds[] = {1, 2, 3, 4, 6, 7, 8, 2, 5, 1};
    const TRGB fallback[] = {RGB(54, 110, 230), RGB(60, 190, 90),   RGB(235, 160, 40),
                             RGB(220, 60, 60),  RGB(150, 156, 168), RGB(150, 80, 220),
                             RGB(230, 190, 50), RGB(240, 110, 170), RGB(160, 210, 230)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7; ++col) {
            if ((row == 2 && (col == 1 || col == 4)) || (row == 1 && col == 3))
                continue; // broken already
            const int kind = kinds[(row * 3 + col) % 10];
            const TIcon block = objects.File("Pictures/Block/Block" + std::to_string(kind) + ".bmp",
                                             1, kind == 5 ? RGB(21, 23, 23) : RGB(1, 2, 2));
            DrawIcon(p, x + col * 44 + (row % 2) * 10, y + row * 18, 40, 14, block,
                     fallback[kind - 1]);
        }
    // The ball's trail from the paddle up to the gap it broke.
    for (int k = 0; k < 7; ++k) {
        double t = k / 7.0;
        Glow(p, x + 150 + 34 * t, y + 124 - 74 * t, 4 + 2 * t, CyanLight, 0.10 + 0.08 * t);
    }
    Glow(p, x + 184, y + 44, 16, CyanLight, 0.5);
    const TIcon ball = objects.File("Pictures/Ball/Ball1.bmp", 1, 0);
    if (ball.Picture)
        DrawIcon(p, x + 178, y + 38, 12, 12, ball, CyanLight);
    else
        ShadedSphere(p, x + 184, y + 44, 5.5, RGB(225, 245, 255));
    // The paddle, its first frame.
    const TIcon paddle = objects.File("Pictures/Player/Player1.bmp", 4, RGB(1, 2, 2));
    DrawIcon(p, x + 74, y + 128, 96, 18, paddle, MetalLight);
}

TPicture Keyed(TPicture p, TRGB key) {
    ApplyKey(p, RGB(0, 0, 0), key);
    return p;
}

} // namespace

TPicture StartLogo() {
    const int w = 384, h = 420;
    TPicture p(w, h, RGB(0, 0, 0));
    PanelPlate(p, 0, 0, w, h, 18);
    Starfield(p, 10, 10, w - 20, h - 20, 7);
    Glow(p, w / 2, 70, 170, RGB(0, 90, 160), 0.35);
    DrawTitle(p, w / 2, 38, "BOUNCERO", 52, RGB(250, 254, 255), RGB(40, 150, 230),
              RGB(0, 170, 255));
    DrawTextCentered(p, w / 2, 112, "Break the blocks. Dodge the bombs.", 14, TFontStyle::Regular,
                     LabelInk);
    DrawTextCentered(p, w / 2, 131, "Bring down the boss.", 14, TFontStyle::Regular, LabelInk);
    Scene(p, 38, 168);
    // The call to play, on a lit strip.
    FillRoundRect(p, 40, 336, w - 80, 34, 8, EdgeDark);
    FillRoundRectGradient(p, 41, 337, w - 82, 32, 7, RGB(40, 30, 14), RGB(20, 14, 8));
    Glow(p, w / 2, 353, 120, AmberLit, 0.18);
    DrawTextCentered(p, w / 2, 342, "Press SPACE to start", 18, TFontStyle::Bold,
                     RGB(255, 214, 130));
    DrawTextCentered(p, w / 2, 386, "F1 help  \xC2\xB7  F2 options  \xC2\xB7  F3 sound", 12,
                     TFontStyle::Regular, RGB(130, 150, 172));
    return Keyed(std::move(p), Teal);
}

TPicture GameOverPanel() {
    const int w = 384, h = 300;
    TPicture p(w, h, RGB(0, 0, 0));
    PanelPlate(p, 0, 0, w, h, 18);
    Starfield(p, 10, 10, w - 20, h - 20, 11);
    Glow(p, w / 2, 110, 160, RGB(150, 30, 0), 0.35);
    // Sparks of the last explosion behind the words.
    for (int k = 0; k < 26; ++k) {
        double a = Noise(k, 1, 5), b = Noise(k, 2, 5);
        double sx = 40 + a * (w - 80), sy = 40 + b * 130;
        Glow(p, sx, sy, 3 + 5 * Noise(k, 3, 5), RGB(255, 150, 40), 0.5);
    }
    DrawTitle(p, w / 2, 68, "GAME OVER", 46, RGB(255, 246, 200), RGB(230, 60, 20), RGB(255, 90, 0));
    DrawTextCentered(p, w / 2, 140, "Ready for another round?", 14, TFontStyle::Regular, LabelInk);
    FillRoundRect(p, 40, 186, w - 80, 34, 8, EdgeDark);
    FillRoundRectGradient(p, 41, 187, w - 82, 32, 7, RGB(40, 30, 14), RGB(20, 14, 8));
    Glow(p, w / 2, 203, 120, AmberLit, 0.18);
    DrawTextCentered(p, w / 2, 192, "Press SPACE to play again", 18, TFontStyle::Bold,
                     RGB(255, 214, 130));
    DrawTextCentered(p, w / 2, 246, "F2 options  \xC2\xB7  Esc quit", 12, TFontStyle::Regular,
                     RGB(130, 150, 172));
    return Keyed(std::move(p), Lime);
}

} // namespace FrameArt
