// The level editor's look: the field, the palette panel, the checker and proof strip, the status
// line and the overlays, in the game's gunmetal, cyan and amber on dark glass.
#include "editor/EditorScreen.h"

#include "art/FrameParts.h"
#include "art/Paint.h"
#include "engine/Convert.h"
#include "game/Field.h"
#include "harness/LevelProof.h"
#include "sprites/Ball.h"
#include "sprites/Block.h"

#include <algorithm>
#include <functional>

using namespace FrameArt;
using namespace Paint;

namespace {

// Inks on the glass.
constexpr TRGB Bright = RGB(228, 238, 250);
constexpr TRGB Dim = RGB(104, 122, 146);
constexpr TRGB GoodInk = RGB(110, 232, 190);
constexpr TRGB WarnInk = RGB(255, 186, 70);
constexpr TRGB BadInk = RGB(255, 98, 84);
// On the field: the sockets of the map's cells, the marks of the rows past its end, the fair
// limit, the serve line and the cursor.
constexpr TRGB SocketFace = RGB(9, 13, 20);
constexpr TRGB SocketEdge = RGB(24, 34, 48);
constexpr TRGB PastEndMark = RGB(30, 40, 54);
constexpr TRGB LimitInk = RGB(120, 44, 34);
constexpr TRGB ServeInk = RGB(40, 150, 185);

// The strip above the field and the status well in the bottom bar.
constexpr int StripX = 14, StripY = 14, StripW = 572, StripH = 54;
constexpr int StatusX = 304, StatusY = 569, StatusW = 484, StatusH = 26;

uint16_t C(TRGB c) {
    return To565(c);
}

TRGB ToneInk(TTone tone) {
    switch (tone) {
    case TTone::Good:
        return GoodInk;
    case TTone::Warning:
    case TTone::Refusal:
        return WarnInk;
    case TTone::Error:
        return BadInk;
    case TTone::Info:
        break;
    }
    return LabelInk;
}

// A one-pixel outline on the frame.
void Outline(TSurface& s, int x, int y, int w, int h, TRGB c) {
    s.FillRect(x, y, x + w, y + 1, C(c));
    s.FillRect(x, y + h - 1, x + w, y + h, C(c));
    s.FillRect(x, y, x + 1, y + h, C(c));
    s.FillRect(x + w - 1, y, x + w, y + h, C(c));
}

// A dashed line across the field at height y.
void Dashes(TSurface& s, int y, int dash, int gap, TRGB c) {
    for (int x = 8; x < 590; x += dash + gap)
        s.FillRect(x, y, std::min(x + dash, 590), y + 1, C(c));
}

// The text shortened with an ellipsis to fit width.
std::string Fitted(const std::string& text, int size, TFontStyle style, int width) {
    if (TextWidth(text, size, style) <= width)
        return text;
    std::string cut = text;
    while (!cut.empty() && TextWidth(cut + "\xE2\x80\xA6", size, style) > width)
        cut.pop_back();
    while (!cut.empty() && (uint8_t(cut.back()) & 0xC0) == 0x80)
        cut.pop_back();
    if (!cut.empty() && uint8_t(cut.back()) >= 0xC0)
        cut.pop_back();
    return cut + "\xE2\x80\xA6";
}

// The words of text in lines no wider than width.
std::vector<std::string> Wrapped(const std::string& text, int size, int width) {
    std::vector<std::string> lines;
    std::string line, word;
    auto flush = [&] {
        if (word.empty())
            return;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && TextWidth(longer, size, TFontStyle::Regular) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ')
            flush();
        else
            word += c;
    }
    flush();
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// A small label of the strip: the cyan tick and the engraved word.
void Tag(TPicture& p, int x, int y, const std::string& text) {
    FillRect(p, x, y + 2, 2, 9, CyanLight);
    FillRect(p, x + 2, y + 2, 1, 9, CyanDim);
    DrawTextShadowed(p, x + 6, y, text, 11, TFontStyle::Bold, LabelInk, RGB(4, 5, 8));
}

// A surface made from a picture (opaque, or with black showing through).
TSurface SurfaceOf(const TPicture& p, bool blackClear = false) {
    TSurface s;
    s.Assign(p, blackClear, RGB(0, 0, 0));
    return s;
}

// What a kind drops when the ball hits it.
const char* DropOf(int kind) {
    switch (kind) {
    case 4:
        return "Drops a bomb at every hit";
    case 7:
        return "Drops a gun pickup at every hit";
    case 8:
        return "Drops a fruit at every hit";
    default:
        return "Drops nothing";
    }
}

const char* KindName(int kind) {
    static const char* const Names[10] = {"",       "Blue",    "Green", "Amber",  "Bomb",
                                          "Armour", "Crystal", "Gold",  "Cherry", "Glass"};
    return Names[kind];
}

std::string HitsOf(int kind) {
    const int hits = std::max(1, int(BlockHits(kind)));
    return IntToStr(hits) + (hits == 1 ? " hit" : " hits");
}

std::string OriginText(TMapOrigin origin) {
    switch (origin) {
    case TMapOrigin::Shipped:
        return "Shipped map";
    case TMapOrigin::Players:
        return "Your own map";
    case TMapOrigin::Own:
        return "The game folder's map";
    case TMapOrigin::None:
        break;
    }
    return "New map";
}

} // namespace

// ---- The field ----

void TEditorScreen::DrawField(TSurface& frame) {
    const TMapGrid& grid = FSession.Grid();
    const TMapLayout& layout = FSession.Layout();
    for (int row = 1; row <= MaxMapRows; ++row)
        for (int column = 0; column < MapColumns; ++column) {
            const auto box = FSession.CellBox(row, column);
            if (row <= grid.Rows) {
                frame.FillRect(box.X, box.Y, box.X + box.Width, box.Y + box.Height, C(SocketFace));
                Outline(frame, box.X, box.Y, box.Width, box.Height, SocketEdge);
            } else {
                for (int dx : {0, box.Width - 2})
                    for (int dy : {0, box.Height - 2})
                        frame.FillRect(box.X + dx, box.Y + dy, box.X + dx + 2, box.Y + dy + 2,
                                       C(PastEndMark));
            }
        }

    // The lowest a block may reach, and the paddle where it starts.
    Dashes(frame, LevelCheck::LowestBlockBottom, 6, 5, LimitInk);
    Text::Draw(frame, 588 - TextWidth("fair limit", 11, TFontStyle::Regular),
               LevelCheck::LowestBlockBottom + 2, "fair limit", 11, TFontStyle::Regular,
               RGB(170, 78, 64));
    const TSurface& paddle = FPictures.GhostPaddle();
    frame.Draw(paddle, 0, 0, paddle.Width, paddle.Height, Field::PaddleStartX(Width, paddle.Width),
               Height - 80);

    for (const TPlacedBlock& block : layout.Blocks) {
        DrawItem(frame, FPictures.Block(block.Kind), block.X, block.Y);
        if (block.TooLow) {
            Outline(frame, block.X - 1, block.Y - 1, block.Width + 2, block.Height + 2, BadInk);
            Outline(frame, block.X, block.Y, block.Width, block.Height, RGB(120, 30, 24));
        }
    }

    // Where the balls come from: a dotted line at the ball's middle, the ball on it.
    if (grid.Rows > 0) {
        TPictureCollectionItem& ball = FPictures.Images.Find("Ball1");
        const int y = int(layout.ServeY);
        const TRGB ink = layout.ServeTooLow ? BadInk : ServeInk;
        for (int x = 8; x < 590; x += 4)
            frame.FillRect(x, y + ball.FrameHeight() / 2, x + 2, y + ball.FrameHeight() / 2 + 1,
                           C(ink));
        // Not over the bottom bar: a ball served that low is lost at once anyway.
        if (y + ball.FrameHeight() <= Height - FPictures.Border.Find("B006").FrameHeight())
            DrawItem(frame, ball, (Width - Field::ScoreboardWidth - ball.FrameWidth()) / 2, y);
        const std::string tag = "serve, y " + IntToStr(y);
        Text::Draw(frame, 588 - TextWidth(tag, 11, TFontStyle::Regular), y - 13, tag, 11,
                   TFontStyle::Regular, ink);
    }

    // Where a block would go, and the cursor.
    if (FOverlay == TOverlay::None && FButton == 0 && FHoverRow > 0 &&
        grid.Kind(FHoverRow, FHoverColumn) == 0) {
        const auto box = FSession.CellBox(FHoverRow, FHoverColumn);
        const TSurface& ghost = FPictures.GhostBlock(FSession.Selected());
        frame.Draw(ghost, 0, 0, ghost.Width, ghost.Height, box.X, box.Y);
    }
    // The cursor keeps to the gaps around its cell, so the block in it shows whole: two pixels
    // above and below, where the rows part, one at the sides.
    const auto cursor = FSession.CellBox(FSession.CursorRow(), FSession.CursorColumn());
    Outline(frame, cursor.X - 1, cursor.Y - 2, cursor.Width + 2, cursor.Height + 4, CyanLight);
    const uint16_t inner = C(RGB(20, 120, 150));
    frame.FillRect(cursor.X, cursor.Y - 1, cursor.X + cursor.Width, cursor.Y, inner);
    frame.FillRect(cursor.X, cursor.Y + cursor.Height, cursor.X + cursor.Width,
                   cursor.Y + cursor.Height + 1, inner);
}

// ---- The panel in the scoreboard's place ----

TEditorScreen::TRect TEditorScreen::PaletteRow(int kind) const {
    return {FPictures.PanelX + 5, FPictures.PanelY + 98 + 24 * (kind - 1), 172, 22};
}

TEditorScreen::TRect TEditorScreen::RowsButton(int by) const {
    return {FPictures.PanelX + (by < 0 ? 62 : 80), FPictures.PanelY + 386, 16, 18};
}

void TEditorScreen::DrawPanel(TSurface& frame) {
    const TMapGrid& grid = FSession.Grid();
    const int selected = FSession.Selected();
    const std::string key = IntToStr(FSession.Draft().State()) + "/" + IntToStr(selected) + "/" +
                            IntToStr(int(FSession.Origin())) +
                            (FSession.Draft().Modified() ? "m" : "") + IntToStr(FSession.Level());
    if (key != FPanel.Key) {
        FPanel.Key = key;
        const int w = FPictures.PanelWidth, h = FPictures.PanelHeight;
        TPicture p = PanelGlass(w, h);
        PanelLabel(p, 4, "LEVEL");
        PanelWell(p, 7, 21, 173, 34);
        for (int k = 0; k < 9; ++k)
            DrawDigitCell(p, 12 + 18 * k, 24, ' ');
        DrawText(p, 10, 60, OriginText(FSession.Origin()), 11, TFontStyle::Bold, Dim);
        if (FSession.Draft().Modified()) {
            // Over the end of the label's rule: the map differs from its file.
            const std::string changed = "\xE2\x97\x8F UNSAVED";
            const int x = w - 8 - TextWidth(changed, 11, TFontStyle::Bold);
            FillRect(p, x - 6, 4, w - 4 - (x - 6), 14, GlassTop);
            DrawText(p, x, 4, changed, 11, TFontStyle::Bold, AmberLit);
        }

        PanelLabel(p, 79, "BLOCKS");
        for (int kind = 1; kind <= 9; ++kind) {
            const int y = 98 + 24 * (kind - 1);
            if (kind == selected) {
                PanelWell(p, 5, y, 172, 22);
                FrameRect(p, 4, y - 1, 174, 24, CyanLight);
            }
            KeyCap(p, 9, y + 2, 17, IntToStr(kind));
            DrawText(p, 94, y + 4, HitsOf(kind), 11, TFontStyle::Regular,
                     kind == selected ? Bright : LabelInk);
            const std::string score = IntToStr(BlockScore(kind));
            DrawText(p, 172 - TextWidth(score, 11, TFontStyle::Bold), y + 4, score, 11,
                     TFontStyle::Bold, kind == selected ? AmberCore : AmberLit);
        }

        PanelWell(p, 7, 322, 168, 44);
        DrawText(p, 12, 326,
                 std::string(KindName(selected)) + ": " + HitsOf(selected) + ", " +
                     IntToStr(BlockScore(selected)) + " points",
                 11, TFontStyle::Bold, Bright);
        DrawText(p, 12, 344, DropOf(selected), 11, TFontStyle::Regular, LabelInk);

        PanelLabel(p, 370, "MAP");
        auto line = [&](int y, const std::string& label, const std::string& value, TRGB ink) {
            DrawText(p, 12, y, label, 11, TFontStyle::Bold, LabelInk);
            DrawText(p, 172 - TextWidth(value, 12, TFontStyle::Bold), y - 1, value, 12,
                     TFontStyle::Bold, ink);
        };
        line(388, "Rows", IntToStr(grid.Rows) + " / " + IntToStr(MaxMapRows), Bright);
        KeyCap(p, 62, 386, 16, "\xE2\x88\x92");
        KeyCap(p, 80, 386, 16, "+");
        const int blocks = grid.BlockCount();
        line(408, "Blocks", IntToStr(blocks) + " / " + IntToStr(MaxMapBlocks),
             blocks == MaxMapBlocks ? AmberLit : Bright);
        line(424, "Score", WithThousands(FSession.ScoreAvailable()), Bright);
        line(440, "Serve", grid.Rows > 0 ? "y " + IntToStr(int(FSession.Layout().ServeY)) : "-",
             FSession.Layout().ServeTooLow ? BadInk : Bright);
        FPanel.Surface = SurfaceOf(p);
    }
    frame.Draw(FPanel.Surface, 0, 0, FPanel.Surface.Width, FPanel.Surface.Height, FPictures.PanelX,
               FPictures.PanelY);
    for (int kind = 1; kind <= 9; ++kind) {
        const TRect row = PaletteRow(kind);
        DrawItem(frame, FPictures.Block(kind), row.X + 26, row.Y + 1);
    }
    DrawLevelDigits(frame);
}

void TEditorScreen::DrawLevelDigits(TSurface& frame) {
    // The scoreboard's own digit pictures, as its level row shows them.
    const std::string digits = IntToStr(FSession.Level());
    for (size_t i = 0; i < digits.size(); ++i)
        DrawItem(frame, FPictures.Border.Find(std::string("No_") + digits[i]),
                 FPictures.PanelX + 12 + 18 * int(i), FPictures.PanelY + 24);
}

// ---- The strip above the field: the checker and the proof ----

void TEditorScreen::DrawStrip(TSurface& frame) {
    const std::vector<std::string>& warnings = FSession.Warnings();
    const bool proving = FSession.Proving();
    const TProofProgress progress = FSession.ProofProgress();
    const std::optional<TProof>& proof = FSession.LastProof();
    std::string key = IntToStr(FSession.Draft().State()) + (proving ? "p" : "") +
                      IntToStr(progress.Ticks) + "/" + IntToStr(progress.Broken) +
                      (proof ? ProofText(*proof) : "") + (FSession.ProofOfThisMap() ? "t" : "");
    if (key != FStrip.Key) {
        FStrip.Key = key;
        TPicture p = PanelGlass(StripW, StripH);
        FrameRect(p, 0, 0, StripW, StripH, RGB(40, 50, 64));
        FrameRect(p, 1, 1, StripW - 2, StripH - 2, RGB(8, 10, 14));
        const int textX = 70, room = StripW - textX - 10;
        Tag(p, 10, 8, "CHECK");
        if (warnings.empty()) {
            DrawText(p, textX, 8, "Fair: the level checker finds nothing to refuse", 11,
                     TFontStyle::Regular, GoodInk);
        } else {
            std::string text = warnings.front();
            if (warnings.size() > 1)
                text += "  (+" + IntToStr(int64_t(warnings.size()) - 1) + " more)";
            DrawText(p, textX, 8, Fitted(text, 11, TFontStyle::Regular, room), 11,
                     TFontStyle::Regular, WarnInk);
        }
        Tag(p, 10, 31, "PROOF");
        if (proving) {
            const int barW = 170, barH = 10, barY = 33;
            PanelWell(p, textX, barY, barW, barH);
            const double done =
                progress.Blocks > 0 ? double(progress.Broken) / progress.Blocks : 0.0;
            const int fill = int(done * (barW - 2) + 0.5);
            if (fill > 0)
                HorizontalGradient(p, textX + 1, barY + 1, fill, barH - 2, CyanDim, CyanLight);
            // The ticks run on under the blocks: a thin line for the budget spent.
            const int spent = progress.Budget > 0
                                  ? int(double(progress.Ticks) / progress.Budget * (barW - 2))
                                  : 0;
            FillRect(p, textX + 1, barY + barH - 2, spent, 1, AmberLit);
            DrawText(p, textX + barW + 10, 31,
                     Fitted(ProofProgressText(progress), 11, TFontStyle::Regular, room - barW - 10),
                     11, TFontStyle::Regular, Bright);
        } else if (proof) {
            const bool current = FSession.ProofOfThisMap();
            const TRGB ink = proof->Outcome == TProof::Finished      ? GoodInk
                             : proof->Outcome == TProof::Failed      ? BadInk
                             : proof->Outcome == TProof::NotFinished ? WarnInk
                                                                     : LabelInk;
            const std::string text =
                (proof->Outcome == TProof::Finished ? "The bot " : "") + ProofText(*proof);
            DrawText(p, textX, 31,
                     Fitted(text + (current ? "" : "  (the map changed since)"), 11,
                            TFontStyle::Regular, room),
                     11, TFontStyle::Regular, current ? ink : Dim);
        } else {
            DrawText(p, textX, 31, "P lets the level bot play this map, to show it can be finished",
                     11, TFontStyle::Regular, Dim);
        }
        FStrip.Surface = SurfaceOf(p);
    }
    frame.Draw(FStrip.Surface, 0, 0, StripW, StripH, StripX, StripY);
}

// ---- The status line in the bottom bar ----

void TEditorScreen::DrawStatus(TSurface& frame) {
    const TStatus& status = FSession.Status();
    const std::string key = IntToStr(int(status.Tone)) + status.Text;
    if (key != FStatusWell.Key) {
        FStatusWell.Key = key;
        TPicture p(StatusW, StatusH, WellFloor);
        PanelWell(p, 1, 1, StatusW - 2, StatusH - 2);
        FillRect(p, 1, 1, StatusW - 2, 1, RGB(14, 18, 25));
        const bool hint = status.Text.empty();
        const std::string text =
            hint ? "F1 keys  \xC2\xB7  Tab levels  \xC2\xB7  T play it  \xC2\xB7  P prove it  "
                   "\xC2\xB7  Ctrl+S save"
                 : status.Text;
        const int size = 12;
        const int y = (StatusH - TextHeight(text, size, TFontStyle::Regular)) / 2;
        DrawText(p, 10, y, Fitted(text, size, TFontStyle::Regular, StatusW - 20), size,
                 TFontStyle::Regular, hint ? Dim : ToneInk(status.Tone));
        FStatusWell.Surface = SurfaceOf(p);
    }
    frame.Draw(FStatusWell.Surface, 0, 0, StatusW, StatusH, StatusX, StatusY);
}

// ---- Overlays: the question, the key help, the level browser ----

namespace {

constexpr int QuestionW = 440, QuestionH = 156;
constexpr int QuestionX = (600 - QuestionW) / 2, QuestionY = 210;
constexpr int HelpW = 540, HelpH = 500;
constexpr int HelpX = (600 - HelpW) / 2, HelpY = 44;
constexpr int BrowserX = 12, BrowserY = 12, BrowserW = 776, BrowserH = 576;
constexpr int TileColumns = 8, TileRows = 4;
constexpr int TileW = 88, TileH = 66;
constexpr int TileLeft = 34, TileTop = 64, TilePitchX = 91, TilePitchY = 118;

struct TButton {
    const char* Key;
    const char* Label;
};

std::vector<TButton> ButtonsOf(TQuestionKind kind) {
    if (kind == TQuestionKind::Unsaved)
        return {{"S", "Save"}, {"D", "Discard"}, {"Esc", "Go back"}};
    return {{"Y", "Yes"}, {"N", "No"}};
}

struct TKeyLine {
    const char* Cap;
    const char* Does;
};

const TKeyLine HelpKeys[] = {
    {"Mouse", "Left paints, right erases; drag for a run"},
    {"Middle", "Picks the kind under the pointer"},
    {"\xE2\x86\x90\xE2\x86\x91\xE2\x86\x92\xE2\x86\x93", "Move the cell cursor"},
    {"1 - 9", "Paint that kind at the cursor"},
    {"Space", "Paint the selected kind"},
    {"0 . Del", "Erase at the cursor"},
    {"+  \xE2\x88\x92", "One row more or less (moves the serve)"},
    {"Ctrl+Z", "Undo"},
    {"Ctrl+Y", "Redo (also Ctrl+Shift+Z)"},
    {"Ctrl+N", "An empty map"},
    {"PgUp PgDn", "The level before or after"},
    {"Tab", "All the levels, to pick one"},
    {"T", "Play it now (Esc comes back)"},
    {"P", "Prove it: the level bot plays it"},
    {"Ctrl+S", "Save it as your own map"},
    {"Ctrl+R", "Revert to the shipped map"},
    {"F11", "Window or full screen"},
    {"Esc", "Quit the editor"},
};

const char* TitleOf(TQuestionKind kind) {
    switch (kind) {
    case TQuestionKind::Unsaved:
        return "UNSAVED CHANGES";
    case TQuestionKind::Revert:
        return "BACK TO THE SHIPPED MAP";
    case TQuestionKind::Overwrite:
        return "SAVE OVER IT?";
    case TQuestionKind::None:
        break;
    }
    return "";
}

} // namespace

std::vector<TEditorScreen::TRect> TEditorScreen::QuestionButtons() const {
    std::vector<TRect> rects;
    const std::vector<TButton> buttons = ButtonsOf(FSession.Question());
    const int w = 120, gap = 14;
    const int total = int(buttons.size()) * w + (int(buttons.size()) - 1) * gap;
    for (size_t i = 0; i < buttons.size(); ++i)
        rects.push_back({QuestionX + (QuestionW - total) / 2 + int(i) * (w + gap),
                         QuestionY + QuestionH - 42, w, 24});
    return rects;
}

TEditorScreen::TRect TEditorScreen::BrowserTile(int index) const {
    const int shown = index - FBrowserTop * TileColumns;
    if (shown < 0 || shown >= TileColumns * TileRows)
        return {};
    return {BrowserX + TileLeft + (shown % TileColumns) * TilePitchX,
            BrowserY + TileTop + (shown / TileColumns) * TilePitchY, TileW, TileH + 30};
}

const TSurface& TEditorScreen::Thumbnail(int level) {
    auto found = FThumbnails.find(level);
    if (found != FThumbnails.end())
        return found->second;
    // The field from the left wall to the right one and from the first row to the last,
    // shrunk: each block its own picture, averaged down.
    const int left = 8, top = FSession.CellBox(1, 0).Y, width = 582;
    const int height = FSession.CellBox(MaxMapRows, 0).Y + 22 - top;
    TPicture p(TileW, TileH, RGB(6, 8, 12));
    const TLoadedMap& map = FBrowserMaps[level];
    for (int row = 1; row <= map.Grid.Rows; ++row)
        for (int column = 0; column < MapColumns; ++column) {
            const int kind = map.Grid.Kind(row, column);
            if (kind == 0)
                continue;
            const TPictureCollectionItem& item = FPictures.Block(kind);
            const auto box = FSession.CellBox(row, column);
            const int x0 = (box.X - left) * TileW / width, x1 = (box.X + 57 - left) * TileW / width;
            const int y0 = (box.Y - top) * TileH / height, y1 = (box.Y + 20 - top) * TileH / height;
            DrawScaled(p, x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0), item.Picture, 0, 0,
                       item.FrameWidth(), item.FrameHeight(), item.Transparent,
                       item.TransparentColor);
        }
    return FThumbnails[level] = SurfaceOf(p);
}

void TEditorScreen::DrawOverlay(TSurface& frame) {
    if (FSession.Question() != TQuestionKind::None)
        DrawQuestion(frame);
    else if (FOverlay == TOverlay::Help)
        DrawHelp(frame);
    else if (FOverlay == TOverlay::Browser)
        DrawBrowser(frame);
}

void TEditorScreen::DrawQuestion(TSurface& frame) {
    const TQuestionKind question = FSession.Question();
    // Built a piece at a time: GCC 12 takes "q" + a temporary for an overlapping copy.
    std::string key = "q";
    key += IntToStr(int(question));
    key += FSession.QuestionText();
    if (key != FOverlayPicture.Key) {
        FOverlayPicture.Key = key;
        TPicture p(QuestionW, QuestionH, RGB(0, 0, 0));
        PanelPlate(p, 0, 0, QuestionW, QuestionH, 14);
        DrawTextShadowed(p, 24, 18, TitleOf(question), 13, TFontStyle::Bold, CyanLight,
                         RGB(4, 6, 10));
        int y = 44;
        for (const std::string& line : Wrapped(FSession.QuestionText(), 12, QuestionW - 48)) {
            DrawText(p, 24, y, line, 12, TFontStyle::Regular, Bright);
            y += 17;
        }
        const std::vector<TButton> buttons = ButtonsOf(question);
        const std::vector<TRect> rects = QuestionButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            const int x = rects[i].X - QuestionX, by = rects[i].Y - QuestionY;
            const bool wide = buttons[i].Key[1] != 0;
            PanelWell(p, x, by, rects[i].W, rects[i].H);
            KeyCap(p, x + 4, by + 3, wide ? 30 : 20, buttons[i].Key);
            DrawText(p, x + (wide ? 40 : 30), by + 5, buttons[i].Label, 12, TFontStyle::Bold,
                     LabelInk);
        }
        FOverlayPicture.Surface = SurfaceOf(p, true);
    }
    frame.Draw(FOverlayPicture.Surface, 0, 0, QuestionW, QuestionH, QuestionX, QuestionY);
}

void TEditorScreen::DrawHelp(TSurface& frame) {
    if (FOverlayPicture.Key != "help") {
        FOverlayPicture.Key = "help";
        TPicture p(HelpW, HelpH, RGB(0, 0, 0));
        PanelPlate(p, 0, 0, HelpW, HelpH, 16);
        Glow(p, HelpW / 2, 34, 130, RGB(0, 90, 160), 0.3);
        DrawTitle(p, HelpW / 2, 14, "LEVEL EDITOR", 26, RGB(250, 254, 255), RGB(40, 150, 230),
                  RGB(0, 170, 255));
        int y = 64;
        for (const TKeyLine& line : HelpKeys) {
            KeyCap(p, 28, y, 86, line.Cap);
            DrawText(p, 126, y + 2, line.Does, 12, TFontStyle::Regular, RGB(200, 214, 230));
            y += 22;
        }
        DrawText(p, 28, y + 8, "Any key goes back to the map.", 11, TFontStyle::Regular, Dim);
        FOverlayPicture.Surface = SurfaceOf(p, true);
    }
    frame.Draw(FOverlayPicture.Surface, 0, 0, HelpW, HelpH, HelpX, HelpY);
}

void TEditorScreen::DrawBrowser(TSurface& frame) {
    const std::string key = "browser" + IntToStr(FBrowserIndex) + "/" + IntToStr(FBrowserTop);
    if (key != FOverlayPicture.Key) {
        FOverlayPicture.Key = key;
        TPicture p(BrowserW, BrowserH, RGB(0, 0, 0));
        PanelPlate(p, 0, 0, BrowserW, BrowserH, 16);
        DrawTitle(p, BrowserW / 2, 14, "LEVELS", 26, RGB(250, 254, 255), RGB(40, 150, 230),
                  RGB(0, 170, 255));
        for (int i = 0; i < int(FBrowserLevels.size()); ++i)
            if (const TRect tile = BrowserTile(i); tile.W != 0)
                TileLabel(p, tile.X - BrowserX, tile.Y - BrowserY, FBrowserLevels[size_t(i)],
                          i == FBrowserIndex);
        const int rows = (int(FBrowserLevels.size()) + TileColumns - 1) / TileColumns;
        std::string foot = "Arrows choose, Return opens it, Tab or Esc goes back";
        if (rows > TileRows)
            foot += "  \xC2\xB7  PgUp PgDn for more";
        DrawText(p, TileLeft, BrowserH - 30, foot, 11, TFontStyle::Regular, Dim);
        FOverlayPicture.Surface = SurfaceOf(p, true);
    }
    frame.Draw(FOverlayPicture.Surface, 0, 0, BrowserW, BrowserH, BrowserX, BrowserY);
    for (int i = 0; i < int(FBrowserLevels.size()); ++i)
        if (const TRect tile = BrowserTile(i); tile.W != 0) {
            const TSurface& thumb = Thumbnail(FBrowserLevels[size_t(i)]);
            frame.Draw(thumb, 0, 0, thumb.Width, thumb.Height, tile.X, tile.Y);
        }
}

void TEditorScreen::TileLabel(TPicture& p, int x, int y, int level, bool chosen) {
    const TLoadedMap& map = FBrowserMaps[level];
    if (chosen)
        FrameRect(p, x - 3, y - 3, TileW + 6, TileH + 6, CyanLight);
    PanelWell(p, x, y, TileW, TileH);
    DrawText(p, x, y + TileH + 4, "Level " + IntToStr(level), 11, TFontStyle::Bold,
             chosen ? Bright : LabelInk);
    const bool bad = map.ReadError || map.MapError;
    const std::string whose = bad                                 ? "cannot be read"
                              : map.Origin == TMapOrigin::Players ? "your own"
                              : map.Origin == TMapOrigin::None    ? "new"
                                                                  : "";
    if (!whose.empty())
        DrawText(p, x, y + TileH + 17, whose, 11, TFontStyle::Regular,
                 bad                                 ? BadInk
                 : map.Origin == TMapOrigin::Players ? AmberLit
                                                     : Dim);
}

// ---- The whole picture ----

uint64_t TEditorScreen::LookKey() const {
    const TStatus& status = FSession.Status();
    const TProofProgress progress = FSession.ProofProgress();
    std::string key = IntToStr(FSession.Draft().State()) + "/" + IntToStr(FSession.Level()) + "/" +
                      IntToStr(FSession.CursorRow()) + "," + IntToStr(FSession.CursorColumn()) +
                      "/" + IntToStr(FSession.Selected()) + "/" + IntToStr(FHoverRow) + "," +
                      IntToStr(FHoverColumn) + "/" + IntToStr(FButton) + "/" +
                      IntToStr(int(FOverlay)) + "/" + IntToStr(FBrowserIndex) + "," +
                      IntToStr(FBrowserTop) + "/" + IntToStr(int(FSession.Question())) + "/" +
                      IntToStr(int(status.Tone)) + status.Text + "/" +
                      (FSession.Proving() ? "p" : "") + IntToStr(progress.Ticks) + "/" +
                      (FSession.LastProof() ? "r" : "") + IntToStr(int(FSession.Origin()));
    return std::hash<std::string>()(key) | 1;
}

bool TEditorScreen::Changed() const {
    return LookKey() != FDrawnKey;
}

void TEditorScreen::Draw(TSurface& frame) {
    if (frame.Width != Width || frame.Height != Height)
        frame = TSurface(Width, Height);
    frame.Pixels = FPictures.Backdrop().Pixels;
    frame.Damage(0, 0, Width, Height);
    DrawField(frame);
    DrawPanel(frame);
    DrawStrip(frame);
    DrawStatus(frame);
    DrawOverlay(frame);
    FDrawnKey = LookKey();
}
