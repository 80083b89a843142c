// The level editor's screen: the real playfield frame with the blocks where the game lays them
// out, the palette of the nine kinds with the game's own pictures on the scoreboard's glass, the
// level checker's warnings and the proof above the field, the status line in the bottom bar, and
// the level browser, the key help and the questions over it all. Turns the player's keys and
// mouse into calls of the session; draws 800 x 600 frames for the platform to show.
#pragma once

#include "editor/EditorPictures.h"
#include "editor/EditorSession.h"
#include "engine/Platform.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TEditorScreen {
public:
    TEditorScreen(TEditorSession& session, TEditorPictures& pictures);

    static constexpr int Width = 800, Height = 600;

    void HandleEvent(const TEvent& event);
    // Draws the whole picture.
    void Draw(TSurface& frame);
    // Whether the picture may have changed since it was last drawn.
    bool Changed() const;

    // The player asked to play the map now (T); the caller plays it and clears this.
    bool PlayAsked = false;

    enum class TOverlay { None, Help, Browser };
    TOverlay Overlay() const { return FOverlay; }

    // A rectangle of the screen.
    struct TRect {
        int X = 0, Y = 0, W = 0, H = 0;
        bool Contains(int x, int y) const { return x >= X && y >= Y && x < X + W && y < Y + H; }
    };
    // Where things are, for the mouse (and for tests that click them).
    TRect PaletteRow(int kind) const;
    TRect RowsButton(int by) const;
    TRect BrowserTile(int index) const;
    std::vector<TRect> QuestionButtons() const;

private:
    TEditorSession& FSession;
    TEditorPictures& FPictures;
    TOverlay FOverlay = TOverlay::None;
    bool FControl = false;
    int FButton = 0;                     // the mouse button held over the field: 1 paints, 2 erases
    int FHoverRow = 0, FHoverColumn = 0; // the cell under the pointer (row 0: none)
    int FMouseX = -1, FMouseY = -1;

    // The level browser.
    std::vector<int> FBrowserLevels;
    int FBrowserIndex = 0;
    int FBrowserTop = 0; // first row of tiles shown
    std::map<int, TSurface> FThumbnails;
    std::map<int, TLoadedMap> FBrowserMaps;

    // What the last drawing showed, to tell when to draw again.
    uint64_t FDrawnKey = 0;
    uint64_t LookKey() const;
    // Pictures made with text, rebuilt only when what they show changes.
    struct TCached {
        std::string Key;
        TSurface Surface;
    };
    TCached FPanel, FStrip, FStatusWell, FOverlayPicture;

    // Input (EditorInput.cpp).
    void KeyDown(int key, bool shift);
    void EditorKey(int key, bool shift);
    void QuestionKey(int key);
    void BrowserKey(int key);
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    void OpenBrowser();
    void MoveBrowser(int by);

    // Drawing (EditorView.cpp).
    void DrawField(TSurface& frame);
    void DrawPanel(TSurface& frame);
    void DrawStrip(TSurface& frame);
    void DrawStatus(TSurface& frame);
    void DrawOverlay(TSurface& frame);
    void DrawQuestion(TSurface& frame);
    void DrawHelp(TSurface& frame);
    void DrawBrowser(TSurface& frame);
    // A tile's frame, well and words (its level, and whose map it is) on the browser's plate.
    void TileLabel(TPicture& p, int x, int y, int level, bool chosen);
    void DrawLevelDigits(TSurface& frame);
    const TSurface& Thumbnail(int level);
};
