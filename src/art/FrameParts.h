// The pieces behind the frame, scoreboard and panel art: the shared palette, the metal rail
// profile, the seven-segment digits, and the makers of each group of pictures.
#pragma once

#include "art/Art.h"
#include "engine/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FrameArt {

// Gunmetal, cyan light and amber: the frame's palette.
constexpr TRGB EdgeDark = RGB(22, 25, 31);
constexpr TRGB MetalDark = RGB(52, 58, 68);
constexpr TRGB MetalMid = RGB(86, 94, 107);
constexpr TRGB MetalLight = RGB(146, 156, 171);
constexpr TRGB MetalShine = RGB(196, 206, 220);
constexpr TRGB CyanLight = RGB(70, 220, 255);
constexpr TRGB CyanDim = RGB(16, 72, 96);
constexpr TRGB AmberLit = RGB(255, 164, 26);
constexpr TRGB AmberCore = RGB(255, 226, 150);
constexpr TRGB AmberUnlit = RGB(46, 31, 14);
constexpr TRGB GlassTop = RGB(20, 27, 39);
constexpr TRGB GlassBottom = RGB(9, 12, 18);
constexpr TRGB WellFloor = RGB(8, 10, 14);
constexpr TRGB LabelInk = RGB(168, 190, 214);
constexpr TRGB Teal = RGB(0, 128, 128);
constexpr TRGB Lime = RGB(0, 255, 0);

// The colour of a metal rail across its thickness, index 0 being its left or top pixel. The
// metal is lit from the top left whichever way the rail faces; the inner edge, which carries
// the cyan light, is index 0 when innerFirst, else the last index; the other edge is dark.
TRGB RailColour(int index, int thickness, bool innerFirst);

// Draws one scoreboard cell (24 x 28) with its top-left corner at (x, y): the seven segments of
// c ('0' to '9', '-') lit amber, the others dark; ' ' draws only the dark segments.
void DrawDigitCell(TPicture& p, int x, int y, char c);

// Frame pieces: "B001".."B008", "S001".."S003", "M001".."M008", "R001", "Copyright".
std::vector<TArtImage> BorderImages();
// Scoreboard pieces: "No_0".."No_9", "No_Empty", "No_-", "Ship001", "Empty_Ship".
std::vector<TArtImage> ScoreImages();
// The tiny paddle of a ship icon, or its outline when empty, on black, 28 x 24.
TPicture ShipIcon(bool empty);

// ---- Helpers of the panel pictures ----
// A title in large bevelled bold letters, filled with a gradient from top to bottom colour,
// outlined dark and wrapped in a glow; centred on cx with its top at y.
void DrawTitle(TPicture& p, int cx, int y, const std::string& text, int size, TRGB top, TRGB bottom,
               TRGB glow);
// A panel: a rounded gunmetal rim with a cyan inner line around dark glass.
void PanelPlate(TPicture& p, int x, int y, int w, int h, int radius);
// Stars on whatever is beneath: a fixed scatter for a seed.
void Starfield(TPicture& p, int x, int y, int w, int h, uint32_t seed);
// The information panel's dark glass, w x h, with its scan lines and sheen: nothing on it yet.
TPicture PanelGlass(int w, int h);
// A recessed well in the glass at (x, y): shade on the top and left lip, light on the bottom and
// right.
void PanelWell(TPicture& p, int x, int y, int w, int h);
// A label at height y of a glass panel: a cyan tick, the engraved word, and a fine rule running on
// to the panel's right edge.
void PanelLabel(TPicture& p, int y, const std::string& text);
// A key cap with its legend, w wide and 18 high, top-left at (x, y).
void KeyCap(TPicture& p, int x, int y, int w, const std::string& legend);
// Draws the sw x sh part of src at (sx, sy) shrunk or stretched into the w x h box at (x, y),
// averaging by area; with transparent set, pixels equal to key let the target show through.
void DrawScaled(TPicture& p, int x, int y, int w, int h, const TPicture& src, int sx, int sy,
                int sw, int sh, bool transparent, TRGB key);

// A picture of the game found by item name or file path: its first frame and its key.
struct TIcon {
    const TPicture* Picture = nullptr;
    int FrameWidth = 0, FrameHeight = 0;
    bool Transparent = true;
    TRGB Key = 0;
};

// The game objects' pictures, drawn once, for the panels to show small.
class TObjectPictures {
public:
    TObjectPictures();
    // A built-in item of the objects' lists; empty when there is none.
    TIcon Item(const std::string& name) const;
    // A file picture cut into frames frames in a row, with its transparent colour.
    TIcon File(const std::string& path, int frames, TRGB key) const;

private:
    std::vector<TArtImage> FImages, FBonus;
    std::vector<TArtFile> FFiles;
};

// Draws the icon's first frame fitted into the box, keeping its proportions; a plain bevelled
// shape in the fallback colour stands in when the picture is missing.
void DrawIcon(TPicture& p, int x, int y, int w, int h, const TIcon& icon, TRGB fallback);

// The panel pictures, each with its transparent colour already applied.
TPicture InfoPanel();
TPicture StartLogo();
TPicture HelpPanel();
TPicture GameOverPanel();

} // namespace FrameArt
