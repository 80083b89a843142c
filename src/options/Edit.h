// A single-line edit control: its text, caret and selection, the editing operations, and the
// mapping between characters and pixels (with horizontal scrolling) in its bold 13-pixel font.
#pragma once

#include "options/ControlRect.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A single-line edit: holds UTF-8 text with a caret and a selection anchor, both byte offsets
// on character boundaries. The selection runs between the anchor and the caret.
class TEdit {
public:
    TEdit(const std::string& name, TControlRect bounds, int textWidth = 0);

    const std::string Name;
    // Place on the dialog (client coordinates).
    const TControlRect Bounds;
    // The part of the edit's width text may use (the rest may lie under a neighbour).
    const int TextWidth;
    // The font of every edit.
    static constexpr int FontSize = 13;
    // Gap between the edit's left edge and the first character.
    static constexpr int Margin = 2;

    const std::string& Text() const { return FText; }
    // Replaces the whole text; the caret goes to the start and nothing is selected.
    void SetText(const std::string& text);

    size_t Caret() const { return FCaret; }
    size_t Anchor() const { return FAnchor; }
    size_t SelStart() const { return FCaret < FAnchor ? FCaret : FAnchor; }
    size_t SelEnd() const { return FCaret < FAnchor ? FAnchor : FCaret; }
    bool HasSelection() const { return FCaret != FAnchor; }
    std::string SelText() const { return FText.substr(SelStart(), SelEnd() - SelStart()); }
    void SelectAll();

    // Typing: the text replaces the selection and the caret follows it. Control characters
    // are dropped.
    void Insert(const std::string& utf8);
    // Backspace and Delete: the selection if there is one, else the character before or after
    // the caret.
    void Backspace();
    void Delete();
    // Caret moves; with extend the anchor stays, so the selection grows or shrinks.
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void MoveTo(size_t offset, bool extend);

    // Pixels, relative to the edit's left edge: where the character at offset begins (after
    // scrolling), and the character boundary nearest to x.
    int XOf(size_t offset) const;
    size_t OffsetAt(int x) const;
    // How far the text is scrolled to the left, in pixels: brought up to date on reading, so
    // that the caret lies inside the visible width.
    int Scroll() const;

    // Grows by one with every change of text, caret or selection (for redrawing).
    uint64_t Revision() const { return FRevision; }

private:
    std::string FText;
    size_t FCaret = 0;
    size_t FAnchor = 0;
    mutable int FScroll = 0;
    mutable bool FScrollStale = true;
    uint64_t FRevision = 0;

    size_t PrevBoundary(size_t offset) const;
    size_t NextBoundary(size_t offset) const;
    void EraseSelection();
    // Counts the change and lets the scroll be recomputed.
    void Changed();
};
