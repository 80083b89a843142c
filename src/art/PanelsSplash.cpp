// The splash picture shown while the game starts, and the face of the options dialog.
#include "art/Art.h"
#include "art/FrameParts.h"
#include "art/Paint.h"

namespace {

using namespace Paint;
using namespace FrameArt;

// A square-cornered gunmetal rim with a cyan inner line around dark glass, filling the picture.
void Rim(TPicture& p) {
    const int w = p.Width, h = p.Height;
    FillRect(p, 0, 0, w, h, EdgeDark);
    FillRect(p, 1, 1, w - 2, h - 2, MetalShine);
    FillRect(p, 2, 2, w - 3, h - 3, MetalDark);
    VerticalGradient(p, 2, 2, w - 4, h - 4, MetalLight, MetalMid);
    FillRect(p, 5, 5, w - 10, h - 10, EdgeDark);
    FillRect(p, 6, 6, w - 12, h - 12, CyanLight);
    FillRect(p, 7, 7, w - 14, h - 14, CyanDim);
    VerticalGradient(p, 8, 8, w - 16, h - 16, GlassTop, GlassBottom);
}

// A recessed slot behind a row of controls.
void Slot(TPicture& p, int x, int y, int w, int h) {
    FillRect(p, x - 1, y - 1, w + 2, h + 2, RGB(52, 64, 80));
    FillRect(p, x - 1, y - 1, w + 1, h + 1, RGB(5, 7, 10));
    FillRect(p, x, y, w, h, RGB(12, 16, 22));
}

} // namespace

TPicture Art::SplashPicture() {
    TPicture p(403, 218);
    Rim(p);
    Starfield(p, 8, 8, 387, 202, 3);
    Glow(p, 201, 70, 190, RGB(0, 90, 160), 0.35);
    DrawTitle(p, 201, 28, "BOUNCERO", 52, RGB(250, 254, 255), RGB(40, 150, 230), RGB(0, 170, 255));
    DrawTextCentered(p, 201, 98, "A brick breaker in deep space", 14, TFontStyle::Regular,
                     LabelInk);
    // A ball rising off a paddle toward a row of bricks.
    const TRGB faces[] = {RGB(54, 110, 230), RGB(60, 190, 90),  RGB(235, 160, 40),
                          RGB(220, 60, 60),  RGB(150, 80, 220), RGB(230, 190, 50)};
    for (int k = 0; k < 6; ++k)
        if (k != 3)
            BevelRoundRect(p, 76 + 43 * k, 128, 40, 13, 4, faces[k], 2);
    for (int k = 0; k < 6; ++k)
        Glow(p, 180 + 9 * k, 186 - 7 * k, 3 + k * 0.5, CyanLight, 0.12 + 0.03 * k);
    Glow(p, 236, 146, 12, CyanLight, 0.6);
    ShadedSphere(p, 236, 146, 4.5, RGB(225, 245, 255));
    Glow(p, 164, 196, 9, CyanLight, 0.6);
    Glow(p, 196, 196, 9, CyanLight, 0.6);
    FillRoundRect(p, 150, 184, 60, 12, 6, EdgeDark);
    FillRoundRectGradient(p, 151, 185, 58, 10, 5, MetalShine, MetalMid);
    FillRoundRect(p, 154, 186, 52, 2.5, 1.2, RGB(236, 242, 250));
    DrawText(p, 306, 192, "Starting\xE2\x80\xA6", 11, TFontStyle::Regular, RGB(120, 140, 160));
    return p;
}

TPicture Art::DialogFace() {
    TPicture p(356, 209);
    Rim(p);
    // The title strip.
    VerticalGradient(p, 8, 8, 340, 22, RGB(30, 44, 62), RGB(16, 24, 36));
    FillRect(p, 8, 30, 340, 1, CyanDim);
    DrawTextShadowed(p, 14, 11, "SYSTEM SETINGS", 13, TFontStyle::Bold, RGB(120, 228, 255),
                     RGB(4, 6, 10));
    Glow(p, 330, 19, 7, CyanLight, 0.5);
    ShadedSphere(p, 330, 19, 3, RGB(120, 230, 255));
    // The rows: a label beside each, and a slot behind its edit and spinner.
    const char* labels[6] = {"Low Speed",   "Hi Speed",  "Game Speed",
                             "Start Level", "End Level", "Player Name"};
    for (int i = 0; i < 6; ++i) {
        const int y = 40 + 24 * i;
        FillRect(p, 12, y + 4, 2, 9, CyanLight);
        DrawTextShadowed(p, 18, y + 1, labels[i], 12, TFontStyle::Bold, LabelInk, RGB(4, 6, 10));
        Slot(p, 112, y, i == 5 ? 185 : 187, 17);
    }
    Slot(p, 112, 184, 185, 18);
    // A column of lamps on the right, for looks.
    for (int i = 0; i < 6; ++i) {
        const int y = 48 + 24 * i;
        FillRoundRect(p, 314, y - 4, 26, 9, 4, EdgeDark);
        FillRoundRect(p, 315, y - 3, 24, 7, 3.5, i % 2 ? RGB(34, 24, 10) : RGB(10, 34, 44));
        Glow(p, 327, y + 0.5, 10, i % 2 ? AmberLit : CyanLight, 0.35);
    }
    return p;
}
