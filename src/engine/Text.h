// The one text service: draws strings in the DejaVu fonts (through SDL_ttf) into pictures and
// surfaces, and measures them. Nothing else touches the font library.
#pragma once

#include "engine/Picture.h"
#include "engine/Surface.h"

#include <string>

enum class TFontStyle { Regular, Bold };

struct TTextSize {
    int Width = 0;
    int Height = 0;
};

// A rendered string: coverage 0..255 per pixel.
struct TTextImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Coverage;
};

namespace Text {
// pixelSize is the font's pixel height (the em size). Throws ERuntimeError when the font files
// cannot be found.
TTextImage Render(const std::string& utf8, int pixelSize, TFontStyle style);
TTextSize Measure(const std::string& utf8, int pixelSize, TFontStyle style);
// Blends the string over the picture with its top-left corner at (x, y).
void Draw(TPicture& target, int x, int y, const std::string& utf8, int pixelSize, TFontStyle style,
          TRGB colour);
void Draw(TSurface& target, int x, int y, const std::string& utf8, int pixelSize, TFontStyle style,
          TRGB colour);
// Width of the text's first n bytes (for carets in edits).
int PrefixWidth(const std::string& utf8, size_t bytes, int pixelSize, TFontStyle style);
} // namespace Text
