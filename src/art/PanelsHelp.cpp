// The help panel: the keys, and what every block, pickup, bomb and the boss do, with the game's
// own pictures shrunk beside the words.
#include "art/Art.h"
#include "art/FrameParts.h"
#include "art/Paint.h"

#include <string>

namespace FrameArt {

namespace {

using namespace Paint;

constexpr int PanelW = 388, PanelH = 560;
constexpr TRGB Body = RGB(200, 214, 230);
constexpr TRGB Note = RGB(140, 158, 180);
constexpr TRGB Heading = RGB(110, 226, 255);

void Section(TPicture& p, int y, const std::string& title) {
    DrawTextShadowed(p, 22, y, title, 13, TFontStyle::Bold, Heading, RGB(4, 6, 10));
    const int end = 22 + TextWidth(title, 13, TFontStyle::Bold) + 8;
    FillRect(p, end, y + 9, PanelW - 22 - end, 1, RGB(44, 70, 92));
    FillRect(p, end, y + 10, PanelW - 22 - end, 1, RGB(10, 14, 20));
}

void Words(TPicture& p, int x, int y, const std::string& text, TRGB colour = Body) {
    DrawText(p, x, y, text, 11, TFontStyle::Regular, colour);
}

// The playing keys on the left, the program's on the right.
void Keys(TPicture& p, int y) {
    Section(p, y, "KEYS");
    struct TKey {
        const char* Cap;
        const char* Does;
    };
    const TKey left[] = {{"Space", "Start, serve, let go"},
                         {"\xE2\x86\x90 \xE2\x86\x92", "Steer the paddle"},
                         {"H  L", "Steer, or keypad 4 6"},
                         {"Shift", "Fire the gun"},
                         {"Alt", "Pause / go on"}};
    const TKey right[] = {{"F1", "This help"},
                          {"F2", "Options"},
                          {"F3", "Sound on / off"},
                          {"F11", "Full screen on / off"},
                          {"Esc", "Quit"}};
    for (int i = 0; i < 5; ++i) {
        const int ry = y + 20 + 21 * i;
        KeyCap(p, 22, ry, 50, left[i].Cap);
        Words(p, 80, ry + 2, left[i].Does);
        KeyCap(p, 214, ry, 40, right[i].Cap);
        Words(p, 262, ry + 2, right[i].Does);
    }
}

void Blocks(TPicture& p, int y, const TObjectPictures& objects) {
    Section(p, y, "BLOCKS");
    const char* what[9] = {"1 hit \xC2\xB7 10",
                           "1 hit \xC2\xB7 20",
                           "2 hits \xC2\xB7 30",
                           "Drops bombs \xC2\xB7 50",
                           "3 hits \xC2\xB7 armour \xC2\xB7 0",
                           "4 hits \xC2\xB7 60",
                           "5 hits \xC2\xB7 guns \xC2\xB7 70",
                           "Drops fruit \xC2\xB7 100",
                           "Breaks at once \xC2\xB7 0"};
    const TRGB fallback[9] = {RGB(54, 110, 230), RGB(60, 190, 90),   RGB(235, 160, 40),
                              RGB(220, 60, 60),  RGB(150, 156, 168), RGB(150, 80, 220),
                              RGB(230, 190, 50), RGB(240, 110, 170), RGB(160, 210, 230)};
    for (int kind = 1; kind <= 9; ++kind) {
        const int col = kind <= 5 ? 0 : 1, row = kind <= 5 ? kind - 1 : kind - 6;
        const int x = 22 + col * 192, ry = y + 20 + 20 * row;
        TIcon icon = objects.File("Pictures/Block/Block" + std::to_string(kind) + ".bmp", 1,
                                  kind == 5 ? RGB(21, 23, 23) : RGB(1, 2, 2));
        DrawIcon(p, x, ry + 1, 40, 14, icon, fallback[kind - 1]);
        Words(p, x + 46, ry + 1, what[kind - 1]);
    }
}

void Pickups(TPicture& p, int y, const TObjectPictures& objects) {
    Section(p, y, "PICKUPS");
    const char* guns[4] = {"Gun 1: single shot", "Gun 2: fast bolt", "Gun 3: beam cuts blocks",
                           "Gun 4: twin shots"};
    for (int n = 1; n <= 4; ++n) {
        const int x = 22 + ((n - 1) % 2) * 192, ry = y + 20 + 20 * ((n - 1) / 2);
        DrawIcon(p, x, ry, 34, 17, objects.Item("GT00" + std::to_string(n)), RGB(60, 200, 120));
        Words(p, x + 40, ry + 2, guns[n - 1]);
    }
    Words(p, 22, y + 62, "Hold Shift to fire: every shot uses GUN energy.", Note);
    const int fy = y + 82;
    DrawIcon(p, 22, fy, 26, 26, objects.Item("Cherry"), RGB(220, 30, 50));
    DrawText(p, 54, fy, "Cherry +200", 11, TFontStyle::Bold, Body);
    Words(p, 54, fy + 14, "LIFE up, long paddle", Note);
    DrawIcon(p, 214, fy, 26, 26, objects.Item("Apple"), RGB(90, 200, 60));
    DrawText(p, 246, fy, "Apple +300", 11, TFontStyle::Bold, Body);
    Words(p, 246, fy + 14, "GUN up, sticky paddle", Note);
}

void Dangers(TPicture& p, int y, const TObjectPictures& objects) {
    Section(p, y, "DANGER");
    DrawIcon(p, 22, y + 20, 40, 30, objects.File("Pictures/Bomb/Bomb1.bmp", 1, 0),
             RGB(200, 60, 40));
    Words(p, 70, y + 21, "Bombs fall from red blocks and the boss.");
    Words(p, 70, y + 35, "One on the paddle costs a ship; shoot for 50.", Note);
    DrawIcon(p, 22, y + 56, 40, 26, objects.File("Pictures/Boss/Boss1.bmp", 6, 0),
             RGB(190, 30, 40));
    Words(p, 70, y + 56, "The boss saucer hunts your paddle.");
    Words(p, 70, y + 70, "Shoot it down, or hit it with the ball.", Note);
    Words(p, 22, y + 92, "A lost ball costs 100 points and 20 LIFE;", Body);
    Words(p, 22, y + 106, "with LIFE at 100 or less a ship is lost too.", Body);
}

} // namespace

TPicture HelpPanel() {
    TPicture p(PanelW, PanelH, RGB(0, 0, 0));
    PanelPlate(p, 0, 0, PanelW, PanelH, 16);
    Glow(p, PanelW / 2, 34, 130, RGB(0, 90, 160), 0.3);
    DrawTitle(p, PanelW / 2, 14, "HOW TO PLAY", 26, RGB(250, 254, 255), RGB(40, 150, 230),
              RGB(0, 170, 255));
    const TObjectPictures objects;
    Keys(p, 56);
    Blocks(p, 188, objects);
    Pickups(p, 310, objects);
    Dangers(p, 428, objects);
    ApplyKey(p, RGB(0, 0, 0), Lime);
    return p;
}

} // namespace FrameArt
