// The single-line edit control.
#include "options/Edit.h"

#include "engine/Text.h"

namespace {
bool IsContinuation(char c) {
    return (uint8_t(c) & 0xC0) == 0x80;
}

int PrefixPixels(const std::string& text, size_t bytes) {
    return Text::PrefixWidth(text, bytes, TEdit::FontSize, TFontStyle::Bold);
}
} // namespace

TEdit::TEdit(const std::string& name, TControlRect bounds, int textWidth)
    : Name(name), Bounds(bounds), TextWidth(textWidth > 0 ? textWidth : bounds.W) {}

void TEdit::SetText(const std::string& text) {
    FText = text;
    FCaret = FAnchor = 0;
    Changed();
}

void TEdit::SelectAll() {
    FAnchor = 0;
    FCaret = FText.size();
    Changed();
}

size_t TEdit::PrevBoundary(size_t offset) const {
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && IsContinuation(FText[offset]))
        --offset;
    return offset;
}

size_t TEdit::NextBoundary(size_t offset) const {
    if (offset >= FText.size())
        return FText.size();
    ++offset;
    while (offset < FText.size() && IsContinuation(FText[offset]))
        ++offset;
    return offset;
}

void TEdit::EraseSelection() {
    size_t start = SelStart();
    FText.erase(start, SelEnd() - start);
    FCaret = FAnchor = start;
}

void TEdit::Insert(const std::string& utf8) {
    std::string typed;
    for (char c : utf8)
        if (uint8_t(c) >= 0x20 && c != 0x7F)
            typed += c;
    EraseSelection();
    FText.insert(FCaret, typed);
    FCaret += typed.size();
    FAnchor = FCaret;
    Changed();
}

void TEdit::Backspace() {
    if (!HasSelection())
        FAnchor = PrevBoundary(FCaret);
    EraseSelection();
    Changed();
}

void TEdit::Delete() {
    if (!HasSelection())
        FAnchor = NextBoundary(FCaret);
    EraseSelection();
    Changed();
}

void TEdit::MoveLeft(bool extend) {
    // Without Shift a selection collapses to its left end.
    if (!extend && HasSelection())
        MoveTo(SelStart(), false);
    else
        MoveTo(PrevBoundary(FCaret), extend);
}

void TEdit::MoveRight(bool extend) {
    if (!extend && HasSelection())
        MoveTo(SelEnd(), false);
    else
        MoveTo(NextBoundary(FCaret), extend);
}

void TEdit::MoveHome(bool extend) {
    MoveTo(0, extend);
}

void TEdit::MoveEnd(bool extend) {
    MoveTo(FText.size(), extend);
}

void TEdit::MoveTo(size_t offset, bool extend) {
    if (offset > FText.size())
        offset = FText.size();
    while (offset > 0 && offset < FText.size() && IsContinuation(FText[offset]))
        --offset;
    FCaret = offset;
    if (!extend)
        FAnchor = offset;
    Changed();
}

void TEdit::Changed() {
    ++FRevision;
    FScrollStale = true;
}

int TEdit::Scroll() const {
    if (!FScrollStale)
        return FScroll;
    FScrollStale = false;
    // The caret (one pixel wide) must stay inside the text area; the text never scrolls
    // further left than it needs to fill the area.
    const int visible = TextWidth - 2 * Margin - 1;
    const int caret = PrefixPixels(FText, FCaret);
    const int total = PrefixPixels(FText, FText.size());
    if (caret - FScroll > visible)
        FScroll = caret - visible;
    if (caret < FScroll)
        FScroll = caret;
    if (total - FScroll < visible)
        FScroll = total > visible ? total - visible : 0;
    if (FScroll < 0)
        FScroll = 0;
    return FScroll;
}

int TEdit::XOf(size_t offset) const {
    return Margin + PrefixPixels(FText, offset) - Scroll();
}

size_t TEdit::OffsetAt(int x) const {
    size_t best = 0;
    int bestDistance = -1;
    for (size_t offset = 0;; offset = NextBoundary(offset)) {
        int distance = XOf(offset) - x;
        if (distance < 0)
            distance = -distance;
        if (bestDistance < 0 || distance < bestDistance) {
            best = offset;
            bestDistance = distance;
        }
        if (offset >= FText.size())
            break;
    }
    return best;
}
