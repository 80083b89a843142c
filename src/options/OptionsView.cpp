// The options dialog's look: the face picture with its edits, spinners and buttons, drawn over
// each presented frame at the dialog's place.
#include "options/Options.h"

#include "art/Art.h"
#include "art/Paint.h"
#include "engine/Text.h"
#include "game/Game.h"

#include <algorithm>
#include <tuple>

namespace {
// Edits: light yellow with bold teal text; the selection the other way round.
const TRGB EditBack = RGB(255, 255, 225);
const TRGB EditText = RGB(0, 128, 128);
const TRGB CaretColour = RGB(0, 48, 48);
// Buttons and spinner arrows: gunmetal plates lit from the top left.
const TRGB PlateFace = RGB(58, 68, 82);
const TRGB PlateLight = RGB(128, 146, 168);
const TRGB PlateShade = RGB(16, 20, 26);
const TRGB ArrowColour = RGB(120, 230, 250);
const TRGB ButtonText = RGB(135, 206, 235);
const int LabelSize = 11;

// A one-pixel bevel: light on the top and left, shade on the bottom and right (or the other
// way round when sunken).
void Bevel(TPicture& p, const TControlRect& r, bool raised) {
    const TRGB topLeft = raised ? PlateLight : PlateShade;
    const TRGB bottomRight = raised ? PlateShade : PlateLight;
    Paint::FillRect(p, r.X, r.Y, r.W, 1, topLeft);
    Paint::FillRect(p, r.X, r.Y, 1, r.H, topLeft);
    Paint::FillRect(p, r.X, r.Y + r.H - 1, r.W, 1, bottomRight);
    Paint::FillRect(p, r.X + r.W - 1, r.Y, 1, r.H, bottomRight);
}

// A plate of a push button or a spinner arrow.
void Plate(TPicture& p, const TControlRect& r, bool pressed) {
    Paint::VerticalGradient(p, r.X, r.Y, r.W, r.H, Paint::Shade(PlateFace, pressed ? -0.2 : 0.15),
                            Paint::Shade(PlateFace, pressed ? 0.05 : -0.25));
    Bevel(p, r, !pressed);
}

// A small triangle in the middle of the arrow button, pointing left or right.
void Arrow(TPicture& p, const TControlRect& r, bool right, bool pressed) {
    const double cx = r.X + r.W / 2.0 + (pressed ? 1 : 0);
    const double cy = r.Y + r.H / 2.0 + (pressed ? 1 : 0);
    const double half = 2.5, depth = 4;
    const double tip = right ? cx + depth / 2 : cx - depth / 2;
    const double base = right ? cx - depth / 2 : cx + depth / 2;
    Paint::FillPolygon(p, {{tip, cy}, {base, cy - half - 1}, {base, cy + half + 1}}, ArrowColour);
}

// A caption centred in a rectangle.
void Caption(TPicture& p, const TControlRect& r, const std::string& text, TRGB colour,
             bool pressed) {
    TTextSize size = Text::Measure(text, LabelSize, TFontStyle::Regular);
    const int shift = pressed ? 1 : 0;
    Text::Draw(p, r.X + (r.W - size.Width) / 2 + shift, r.Y + (r.H - size.Height) / 2 + shift, text,
               LabelSize, TFontStyle::Regular, colour);
}

// A dotted rectangle: the focus mark of a push button.
void FocusMark(TPicture& p, const TControlRect& r) {
    for (int x = r.X; x < r.X + r.W; x += 2) {
        p.Put(x, r.Y, ButtonText);
        p.Put(x, r.Y + r.H - 1, ButtonText);
    }
    for (int y = r.Y; y < r.Y + r.H; y += 2) {
        p.Put(r.X, y, ButtonText);
        p.Put(r.X + r.W - 1, y, ButtonText);
    }
}

// An edit: its text scrolled into its text area, the selection and the caret when it has the
// focus.
void DrawEdit(TPicture& p, const TEdit& edit, bool focused) {
    const TControlRect& r = edit.Bounds;
    Paint::FillRect(p, r.X, r.Y, r.W, r.H, EditBack);
    const int textHeight = Text::Measure("", TEdit::FontSize, TFontStyle::Bold).Height;
    const int y = (r.H - textHeight) / 2;
    const int x = edit.XOf(0);

    TPicture plain(edit.TextWidth, r.H, EditBack);
    Text::Draw(plain, x, y, edit.Text(), TEdit::FontSize, TFontStyle::Bold, EditText);
    if (focused && edit.HasSelection()) {
        TPicture inverse(edit.TextWidth, r.H, EditText);
        Text::Draw(inverse, x, y, edit.Text(), TEdit::FontSize, TFontStyle::Bold, EditBack);
        const int from = std::max(edit.XOf(edit.SelStart()), 0);
        const int to = std::min(edit.XOf(edit.SelEnd()), edit.TextWidth);
        for (int row = 0; row < r.H; ++row)
            for (int column = from; column < to; ++column)
                plain.At(column, row) = inverse.At(column, row);
    }
    if (focused) {
        const int caret = edit.XOf(edit.Caret());
        for (int row = y + 1; row < y + textHeight - 1 && row < r.H; ++row)
            plain.Put(caret, row, CaretColour);
    }
    p.Paste(plain, r.X, r.Y);
}
} // namespace

uint64_t TControlForm::LookKey() const {
    uint64_t key = FLookRevision;
    for (const TEdit* edit :
         {&SlowSpeed, &FastSpeed, &GameSpeed, &StartLevel, &EndLevel, &NameEdit})
        key += edit->Revision();
    return key;
}

void TControlForm::BuildView() {
    if (FFace.Empty())
        FFace = Art::DialogFace();
    TPicture p(ClientWidth, ClientHeight, PlateFace);
    p.Paste(FFace, 0, 0);

    std::array<TEdit*, 6> edits = Edits();
    const TEdit* focused = TabOrder(FFocus);
    for (size_t i = 0; i < edits.size(); ++i)
        DrawEdit(p, *edits[i], edits[i] == focused);

    std::array<TUpDown*, 5> spinners = Spinners();
    for (int i = 0; i < int(spinners.size()); ++i) {
        const TUpDown& spinner = *spinners[size_t(i)];
        const bool downPressed = FPressed == PartDown + i;
        const bool upPressed = FPressed == PartUp + i;
        Plate(p, spinner.DownArrow(), downPressed);
        Arrow(p, spinner.DownArrow(), false, downPressed);
        Plate(p, spinner.UpArrow(), upPressed);
        Arrow(p, spinner.UpArrow(), true, upPressed);
    }

    const bool namePressed = FPressed == PartNameButton;
    Plate(p, NameButton, namePressed);
    Caption(p, NameButton, ">>", ButtonText, namePressed);
    if (FocusedButton() == PartNameButton)
        FocusMark(p, NameButton.Inset(3));

    // The flat buttons are only their captions on the face, framed while the pointer is over
    // them and sunken while pressed there; the focus mark shows inside the frame.
    for (const auto& [part, rect, caption] :
         {std::tuple{int(PartOK), OKButton, "OK"},
          std::tuple{int(PartCancel), CancelButton, "Cancel"}}) {
        const bool pressed = FPressed == part && FHover == part;
        if (pressed || FHover == part)
            Bevel(p, rect, !pressed);
        Caption(p, rect, caption, ButtonText, pressed);
        if (FocusedButton() == part)
            FocusMark(p, rect.Inset(2));
    }

    FView.Assign(p, false, 0);
}

void TControlForm::Paint(TSurface& frame) {
    const uint64_t key = LookKey();
    if (key != FViewKey || FView.Empty()) {
        BuildView();
        FViewKey = key;
    }
    frame.Draw(FView, 0, 0, FView.Width, FView.Height, Left, Top);
}

void TControlForm::Repaint() {
    if (!FGame.DXDraw.Initialized())
        return;
    // While the frame timer runs, its next tick presents the change within a frame; presenting
    // here as well would make each keystroke wait for a frame slot of its own and slow the game
    // behind the dialog. Paused or in the background, nothing else would show it.
    const bool tickComing =
        FGame.DXTimer.Enabled() && FGame.DXDraw.CanDraw() && Application && Application->Active();
    if (!tickComing)
        FGame.DXDraw.Repaint();
}
