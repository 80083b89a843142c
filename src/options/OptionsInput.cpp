// The options dialog's events: the mouse on its edits, spinners and buttons, the keys of text
// editing, of the tab order and of the buttons, and typed text.
#include "options/Options.h"

#include "game/Game.h"

TEdit* TControlForm::TabOrder(int index) {
    const int part = TabStops[size_t(index)];
    return part >= PartEdit && part < PartEdit + 6 ? Edits()[size_t(part - PartEdit)] : nullptr;
}

int TControlForm::TabIndexOf(int part) {
    for (size_t i = 0; i < TabStops.size(); ++i)
        if (TabStops[i] == part)
            return int(i);
    return 0;
}

int TControlForm::FocusedButton() const {
    const int part = TabStops[size_t(FFocus)];
    return part == PartNameButton || part == PartOK || part == PartCancel ? part : PartNone;
}

std::string TControlForm::FocusedControl() const {
    switch (FocusedButton()) {
    case PartNameButton:
        return "NameButton";
    case PartOK:
        return "OKButton";
    case PartCancel:
        return "CancelButton";
    default:
        return const_cast<TControlForm*>(this)->TabOrder(FFocus)->Name;
    }
}

void TControlForm::SetFocus(int index, bool selectAll) {
    FFocus = index;
    if (TEdit* edit = TabOrder(index); edit && selectAll)
        edit->SelectAll();
    LookChanged();
}

// Every event reaches the dialog while it is open; whatever changes its look is presented at
// once, so the dialog answers even over a paused game.
void TControlForm::HandleEvent(const TEvent& event) {
    if (!FOpen)
        return;
    struct TInEvent {
        bool& Flag;
        ~TInEvent() { Flag = false; }
    } inEvent{FInEvent};
    FInEvent = true;
    std::array<std::string, 6> before;
    if (FGame.Observer)
        for (size_t i = 0; i < before.size(); ++i)
            before[i] = Edits()[i]->Text();
    bool changed = false;
    switch (event.Kind) {
    case TEvent::MouseDown:
        if (event.Button == 1)
            changed = MouseDown(event.X - Left, event.Y - Top, FGame.Platform.KeyHeld(VK::Shift));
        break;
    case TEvent::MouseMove:
        changed = MouseMove(event.X - Left, event.Y - Top);
        break;
    case TEvent::MouseUp:
        if (event.Button == 1)
            changed = MouseUp(event.X - Left, event.Y - Top);
        break;
    case TEvent::KeyDown:
        changed = KeyDown(event.Key, event.Shift, event.Repeat);
        break;
    case TEvent::TextInput:
        changed = TextInput(event.Text);
        break;
    case TEvent::Expose:
        changed = true;
        break;
    default:
        break;
    }
    if (changed && FOpen)
        Repaint();
    if (FGame.Observer)
        NotifyEdited(before);
}

void TControlForm::Notify(const char* action, const std::string& edit, bool done) {
    if (FGame.Observer)
        FGame.Observer->DialogAction(action, edit, done);
}

void TControlForm::NotifyEdited(const std::array<std::string, 6>& before) {
    for (size_t i = 0; i < before.size(); ++i)
        if (Edits()[i]->Text() != before[i])
            Notify("edit", Edits()[i]->Name, true);
}

int TControlForm::PartAt(int x, int y) {
    if (x < 0 || y < 0 || x >= ClientWidth || y >= ClientHeight)
        return PartNone;
    // Topmost first: the buttons lie over the edge of their neighbours.
    if (CancelButton.Contains(x, y))
        return PartCancel;
    if (OKButton.Contains(x, y))
        return PartOK;
    if (NameButton.Contains(x, y))
        return PartNameButton;
    std::array<TUpDown*, 5> spinners = Spinners();
    for (int i = 0; i < int(spinners.size()); ++i) {
        if (spinners[size_t(i)]->DownArrow().Contains(x, y))
            return PartDown + i;
        if (spinners[size_t(i)]->UpArrow().Contains(x, y))
            return PartUp + i;
    }
    std::array<TEdit*, 6> edits = Edits();
    for (int i = 0; i < int(edits.size()); ++i)
        if (edits[size_t(i)]->Bounds.Contains(x, y))
            return PartEdit + i;
    return PartNone;
}

bool TControlForm::MouseDown(int x, int y, bool shift) {
    const int part = PartAt(x, y);
    if (part == PartNone)
        return false;
    FPressed = part;
    if (part == PartOK || part == PartCancel)
        FHover = part;
    LookChanged();
    if (part >= PartEdit && part < PartEdit + 6) {
        // A click focuses the edit and puts the caret under the pointer; dragging selects.
        TEdit* edit = Edits()[size_t(part - PartEdit)];
        SetFocus(TabIndexOf(part), false);
        edit->MoveTo(edit->OffsetAt(x - edit->Bounds.X), shift);
        FDragEdit = edit;
    } else if (part >= PartDown && part < PartDown + 5) {
        Spin(*Spinners()[size_t(part - PartDown)], false);
    } else if (part >= PartUp && part < PartUp + 5) {
        Spin(*Spinners()[size_t(part - PartUp)], true);
    } else if (part == PartNameButton) {
        SetFocus(TabIndexOf(PartNameButton), false);
    }
    return true;
}

bool TControlForm::MouseMove(int x, int y) {
    bool changed = false;
    if (FDragEdit) {
        const size_t caret = FDragEdit->Caret();
        FDragEdit->MoveTo(FDragEdit->OffsetAt(x - FDragEdit->Bounds.X), true);
        changed = FDragEdit->Caret() != caret;
    }
    // The flat buttons show a frame while the pointer is over them.
    int hover = PartAt(x, y);
    if (hover != PartOK && hover != PartCancel)
        hover = PartNone;
    if (hover != FHover) {
        FHover = hover;
        LookChanged();
        changed = true;
    }
    return changed;
}

bool TControlForm::MouseUp(int x, int y) {
    const int pressed = FPressed;
    FPressed = PartNone;
    FDragEdit = nullptr;
    if (pressed == PartNone)
        return false;
    LookChanged();
    // A button acts when the button is released over it.
    if (pressed == PartAt(x, y))
        ClickPart(pressed);
    return true;
}

void TControlForm::Spin(TUpDown& spinner, bool up) {
    Notify(up ? "up" : "down", spinner.Associate.Name, false);
    spinner.Click(up);
    Notify(up ? "up" : "down", spinner.Associate.Name, true);
}

void TControlForm::ClickPart(int part) {
    switch (part) {
    case PartOK:
        OKButtonClick();
        break;
    case PartCancel:
        CancelButtonClick();
        break;
    case PartNameButton:
        NameButtonClick();
        break;
    default:
        break;
    }
}

bool TControlForm::KeyDown(int key, bool shift, bool repeat) {
    const int stops = int(TabStops.size());
    if (key == VK::Tab) {
        SetFocus((FFocus + (shift ? stops - 1 : 1)) % stops, true);
        return true;
    }
    // The keys that press a button do what a click on it does, once for each press: Esc is
    // Cancel, Return the focused button or else OK (the default), Space the focused button.
    const int button = FocusedButton();
    if (key == VK::Escape || key == VK::Return || (key == VK::Space && button != PartNone)) {
        if (!repeat)
            ClickPart(key == VK::Escape ? PartCancel : button != PartNone ? button : PartOK);
        return true;
    }
    TEdit* edit = TabOrder(FFocus);
    if (!edit)
        return false;
    switch (key) {
    case VK::Back:
        edit->Backspace();
        return true;
    case VK::Delete:
        edit->Delete();
        return true;
    case VK::Left:
        edit->MoveLeft(shift);
        return true;
    case VK::Right:
        edit->MoveRight(shift);
        return true;
    case VK::Home:
        edit->MoveHome(shift);
        return true;
    case VK::End:
        edit->MoveEnd(shift);
        return true;
    case VK::Up:
    case VK::Down:
        // The arrow keys step the spinner bound to the edit.
        if (TUpDown* spinner = SpinnerOf(edit)) {
            Spin(*spinner, key == VK::Up);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TControlForm::TextInput(const std::string& text) {
    TEdit* edit = TabOrder(FFocus);
    if (!edit)
        return false;
    edit->Insert(text);
    return true;
}
