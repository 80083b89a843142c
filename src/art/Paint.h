// A small drawing toolkit for the game's pictures: colour mixing, gradients, anti-aliased and
// integer-only shapes, bevelled panels, glows, and text through the engine's text service.
#pragma once

#include "engine/Picture.h"
#include "engine/Text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Paint {

struct TPointF {
    double X = 0, Y = 0;
};
struct TPoint {
    int X = 0, Y = 0;
};

// ---- Colours ----
// a at t = 0, b at t = 1 (t is clamped to 0..1).
TRGB Mix(TRGB a, TRGB b, double t);
// Toward white for amount > 0, toward black for amount < 0 (amount in -1..1).
TRGB Shade(TRGB c, double amount);
// c itself, or c nudged by one step in one channel when it equals the key exactly.
TRGB OffKey(TRGB c, TRGB key);
// Blends c over the pixel with opacity alpha (0..1); outside the picture nothing happens.
void Blend(TPicture& p, int x, int y, TRGB c, double alpha);
// The same with an integer opacity 0..255.
void BlendInt(TPicture& p, int x, int y, TRGB c, int alpha);
// A repeatable value in [0, 1) for a pixel and a seed: grain, sparkle and speckle textures.
double Noise(int x, int y, uint32_t seed);
// Every pixel equal to background becomes key; every other pixel that equals key is nudged off
// it. Draw a keyed picture on black (so edges blend toward black), then call this.
void ApplyKey(TPicture& p, TRGB background, TRGB key);

// ---- Rectangles and gradients (clipped to the picture) ----
void FillRect(TPicture& p, int x, int y, int w, int h, TRGB c);
// One-pixel outline of the rectangle.
void FrameRect(TPicture& p, int x, int y, int w, int h, TRGB c);
void VerticalGradient(TPicture& p, int x, int y, int w, int h, TRGB top, TRGB bottom);
void HorizontalGradient(TPicture& p, int x, int y, int w, int h, TRGB left, TRGB right);

// ---- Anti-aliased shapes (4 x 4 samples per pixel; coordinates in pixels, the pixel (x, y)
// covering [x, x + 1) x [y, y + 1)). The colour is blended by coverage times alpha. ----
void FillCircle(TPicture& p, double cx, double cy, double r, TRGB c, double alpha = 1);
void FillEllipse(TPicture& p, double cx, double cy, double rx, double ry, TRGB c, double alpha = 1);
// A band between two radii.
void FillRing(TPicture& p, double cx, double cy, double outer, double inner, TRGB c,
              double alpha = 1);
void FillPolygon(TPicture& p, const std::vector<TPointF>& points, TRGB c, double alpha = 1);
void FillRoundRect(TPicture& p, double x, double y, double w, double h, double radius, TRGB c,
                   double alpha = 1);
// A rounded rectangle filled with a vertical gradient from top to bottom.
void FillRoundRectGradient(TPicture& p, double x, double y, double w, double h, double radius,
                           TRGB top, TRGB bottom, double alpha = 1);
// A thick line with round ends.
void Line(TPicture& p, double x0, double y0, double x1, double y1, double thickness, TRGB c,
          double alpha = 1);
// Any shape given by an inside test on a point: blended by its 4 x 4 coverage over the box.
void FillShape(TPicture& p, int x, int y, int w, int h,
               const std::function<bool(double, double)>& inside, TRGB c, double alpha = 1);

// ---- Shaded pieces ----
// A rounded rectangle lit from the top left: face gradient from a lighter to a darker tone of
// face, a highlight along the top and left edges and a shade along the bottom and right, each
// bevel pixels wide.
void BevelRoundRect(TPicture& p, int x, int y, int w, int h, int radius, TRGB face, int bevel);
// A square-cornered bevelled plate (for tiles that must join seamlessly).
void BevelRect(TPicture& p, int x, int y, int w, int h, TRGB face, int bevel);
// A soft round glow: opacity strength at the centre falling smoothly to 0 at radius r.
void Glow(TPicture& p, double cx, double cy, double r, TRGB c, double strength = 1);
// A sphere lit from the top left with a specular dot, anti-aliased against what is beneath.
void ShadedSphere(TPicture& p, double cx, double cy, double r, TRGB base);

// ---- Integer-only shapes for pictures whose opaque pixels decide collisions: the covered
// pixels come from integer arithmetic alone, with no blending across the edge. ----
// Calls fn(x, y) for every pixel whose centre lies in the ellipse inscribed in the box
// [left, left + w) x [top, top + h).
void ForEllipseInt(int left, int top, int w, int h, const std::function<void(int, int)>& fn);
void FillEllipseInt(TPicture& p, int left, int top, int w, int h, TRGB c);
// A circle in its bounding box of side diameter.
void FillCircleInt(TPicture& p, int left, int top, int diameter, TRGB c);
// Calls fn(x, y) for every pixel whose centre lies inside the polygon (even-odd rule); the
// corners are pixel-corner coordinates.
void ForPolygonInt(const std::vector<TPoint>& points, const std::function<void(int, int)>& fn);
void FillPolygonInt(TPicture& p, const std::vector<TPoint>& points, TRGB c);
// Recolours every pixel of the box that is not key as a round body lit from the top left:
// base in the middle, lighter toward the light, darker away from it. Changes no key pixel and
// makes none.
void ShadeRoundInt(TPicture& p, int left, int top, int w, int h, TRGB key, TRGB base);

// ---- Text (DejaVu Sans, never below 11 pixels) ----
int TextWidth(const std::string& text, int size, TFontStyle style);
int TextHeight(const std::string& text, int size, TFontStyle style);
void DrawText(TPicture& p, int x, int y, const std::string& text, int size, TFontStyle style,
              TRGB colour);
// Centred on cx horizontally, top at y.
void DrawTextCentered(TPicture& p, int cx, int y, const std::string& text, int size,
                      TFontStyle style, TRGB colour);
// With a dark drop shadow one pixel down and right.
void DrawTextShadowed(TPicture& p, int x, int y, const std::string& text, int size,
                      TFontStyle style, TRGB colour, TRGB shadow);
// A soft halo of glow around the letters, then the letters on top.
void DrawTextGlow(TPicture& p, int x, int y, const std::string& text, int size, TFontStyle style,
                  TRGB colour, TRGB glow, int radius);

} // namespace Paint
