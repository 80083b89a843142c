// Status banners over the playfield: a short message on a strip of dark glass.
#include "art/Art.h"
#include "art/FrameParts.h"
#include "art/Paint.h"

using namespace FrameArt;
using namespace Paint;

TArtImage Art::Banner(const std::string& text) {
    constexpr int Size = 18, Height = 40, Padding = 26;
    constexpr TRGB Key = RGB(255, 0, 255);
    const int width = TextWidth(text, Size, TFontStyle::Bold) + 2 * Padding;
    // Drawn on black so the rounded corners blend toward black, then keyed.
    TPicture p(width, Height, RGB(0, 0, 0));
    FillRoundRect(p, 0, 0, width, Height, 11, CyanLight);
    FillRoundRect(p, 1.5, 1.5, width - 3, Height - 3, 9.5, EdgeDark);
    FillRoundRectGradient(p, 3, 3, width - 6, Height - 6, 8, GlassTop, GlassBottom);
    const int textHeight = TextHeight(text, Size, TFontStyle::Bold);
    DrawTextGlow(p, Padding, (Height - textHeight) / 2, text, Size, TFontStyle::Bold,
                 RGB(220, 250, 255), RGB(0, 150, 210), 2);
    ApplyKey(p, RGB(0, 0, 0), Key);
    TArtImage item;
    item.Name = "Banner";
    item.Picture = std::move(p);
    item.Transparent = true;
    item.TransparentColor = Key;
    return item;
}
