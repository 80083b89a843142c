// The level editor's keys and mouse.
#include "editor/EditorScreen.h"

#include <algorithm>

namespace {

bool IsDigitKey(int key, int& digit) {
    if (key >= '0' && key <= '9')
        digit = key - '0';
    else if (key >= VK::Numpad0 && key <= VK::Numpad0 + 9)
        digit = key - VK::Numpad0;
    else
        return false;
    return true;
}

} // namespace

TEditorScreen::TEditorScreen(TEditorSession& session, TEditorPictures& pictures)
    : FSession(session), FPictures(pictures) {}

void TEditorScreen::HandleEvent(const TEvent& event) {
    switch (event.Kind) {
    case TEvent::Quit:
        FOverlay = TOverlay::None;
        FSession.RequestQuit();
        break;
    case TEvent::KeyDown:
        if (event.Key == VK::Control)
            FControl = true;
        else
            KeyDown(event.Key, event.Shift);
        break;
    case TEvent::KeyUp:
        if (event.Key == VK::Control)
            FControl = false;
        break;
    case TEvent::MouseDown:
        MouseDown(event.X, event.Y, event.Button);
        break;
    case TEvent::MouseMove:
        MouseMove(event.X, event.Y);
        break;
    case TEvent::MouseUp:
        MouseUp();
        break;
    case TEvent::FocusLost:
        // Keys and buttons let go elsewhere never come back up here.
        FControl = false;
        MouseUp();
        break;
    default:
        break;
    }
}

void TEditorScreen::KeyDown(int key, bool shift) {
    if (FSession.Question() != TQuestionKind::None) {
        QuestionKey(key);
        return;
    }
    if (FOverlay == TOverlay::Help) {
        FOverlay = TOverlay::None;
        return;
    }
    if (FOverlay == TOverlay::Browser) {
        BrowserKey(key);
        return;
    }
    EditorKey(key, shift);
}

void TEditorScreen::QuestionKey(int key) {
    const bool unsaved = FSession.Question() == TQuestionKind::Unsaved;
    if (key == VK::Escape)
        FSession.Answer(TAnswer::Back);
    else if (unsaved && key == 'S')
        FSession.Answer(TAnswer::Save);
    else if (unsaved && key == 'D')
        FSession.Answer(TAnswer::Discard);
    else if (!unsaved && (key == 'Y' || key == VK::Return))
        FSession.Answer(TAnswer::Yes);
    else if (!unsaved && key == 'N')
        FSession.Answer(TAnswer::No);
}

void TEditorScreen::EditorKey(int key, bool shift) {
    if (FControl) {
        switch (key) {
        case 'Z':
            shift ? FSession.Redo() : FSession.Undo();
            return;
        case 'Y':
            FSession.Redo();
            return;
        case 'S':
            FSession.RequestSave();
            return;
        case 'N':
            FSession.NewMap();
            return;
        case 'R':
            FSession.RequestRevert();
            return;
        default:
            return;
        }
    }
    int digit = 0;
    if (IsDigitKey(key, digit)) {
        FSession.PaintAtCursor(digit);
        return;
    }
    switch (key) {
    case VK::Left:
        FSession.MoveCursor(0, -1);
        break;
    case VK::Right:
        FSession.MoveCursor(0, 1);
        break;
    case VK::Up:
        FSession.MoveCursor(-1, 0);
        break;
    case VK::Down:
        FSession.MoveCursor(1, 0);
        break;
    case VK::Space:
    case VK::Return:
        FSession.PaintAtCursor(FSession.Selected());
        break;
    case VK::Period:
    case VK::Decimal:
    case VK::Delete:
    case VK::Back:
        FSession.PaintAtCursor(0);
        break;
    case VK::Plus:
    case VK::Add:
        FSession.ChangeRows(1);
        break;
    case VK::Minus:
    case VK::Subtract:
        FSession.ChangeRows(-1);
        break;
    case VK::Prior:
        FSession.RequestLevel(FSession.Level() - 1);
        break;
    case VK::Next:
        FSession.RequestLevel(FSession.Level() + 1);
        break;
    case VK::Tab:
        OpenBrowser();
        break;
    case VK::F1:
        FOverlay = TOverlay::Help;
        break;
    case 'T':
        PlayAsked = true;
        break;
    case 'P':
        FSession.Prove();
        break;
    case VK::Escape:
        FSession.RequestQuit();
        break;
    default:
        break;
    }
}

// ---- The level browser ----

void TEditorScreen::OpenBrowser() {
    FBrowserLevels = FSession.BrowserLevels();
    FThumbnails.clear();
    FBrowserMaps.clear();
    for (int level : FBrowserLevels)
        FBrowserMaps[level] = FSession.Peek(level);
    // The map being edited shows as it is now, saved or not.
    FBrowserMaps[FSession.Level()].Grid = FSession.Grid();
    const auto at = std::find(FBrowserLevels.begin(), FBrowserLevels.end(), FSession.Level());
    FBrowserIndex = int(at - FBrowserLevels.begin());
    FBrowserTop = 0;
    MoveBrowser(0);
    FOverlay = TOverlay::Browser;
}

void TEditorScreen::MoveBrowser(int by) {
    const int count = int(FBrowserLevels.size());
    if (count == 0)
        return;
    FBrowserIndex = std::clamp(FBrowserIndex + by, 0, count - 1);
    constexpr int Columns = 8, Rows = 4;
    const int row = FBrowserIndex / Columns;
    if (row < FBrowserTop)
        FBrowserTop = row;
    else if (row >= FBrowserTop + Rows)
        FBrowserTop = row - Rows + 1;
}

void TEditorScreen::BrowserKey(int key) {
    switch (key) {
    case VK::Left:
        MoveBrowser(-1);
        break;
    case VK::Right:
        MoveBrowser(1);
        break;
    case VK::Up:
        MoveBrowser(-8);
        break;
    case VK::Down:
        MoveBrowser(8);
        break;
    case VK::Prior:
        MoveBrowser(-32);
        break;
    case VK::Next:
        MoveBrowser(32);
        break;
    case VK::Home:
        MoveBrowser(-int(FBrowserLevels.size()));
        break;
    case VK::End:
        MoveBrowser(int(FBrowserLevels.size()));
        break;
    case VK::Return:
    case VK::Space:
        FOverlay = TOverlay::None;
        if (!FBrowserLevels.empty())
            FSession.RequestLevel(FBrowserLevels[size_t(FBrowserIndex)]);
        break;
    case VK::Escape:
    case VK::Tab:
        FOverlay = TOverlay::None;
        break;
    default:
        break;
    }
}

// ---- The mouse ----

void TEditorScreen::MouseDown(int x, int y, int button) {
    FMouseX = x;
    FMouseY = y;
    if (FSession.Question() != TQuestionKind::None) {
        const std::vector<TRect> buttons = QuestionButtons();
        const bool unsaved = FSession.Question() == TQuestionKind::Unsaved;
        const TAnswer answers[3] = {unsaved ? TAnswer::Save : TAnswer::Yes,
                                    unsaved ? TAnswer::Discard : TAnswer::No, TAnswer::Back};
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].Contains(x, y))
                FSession.Answer(answers[i]);
        return;
    }
    if (FOverlay == TOverlay::Help) {
        FOverlay = TOverlay::None;
        return;
    }
    if (FOverlay == TOverlay::Browser) {
        for (int i = 0; i < int(FBrowserLevels.size()); ++i)
            if (BrowserTile(i).Contains(x, y)) {
                FOverlay = TOverlay::None;
                FSession.RequestLevel(FBrowserLevels[size_t(i)]);
            }
        return;
    }
    for (int kind = 1; kind <= 9; ++kind)
        if (PaletteRow(kind).Contains(x, y)) {
            FSession.Select(kind);
            return;
        }
    for (int by : {-1, 1})
        if (RowsButton(by).Contains(x, y)) {
            FSession.ChangeRows(by);
            return;
        }
    int row = 0, column = 0;
    if (!FSession.CellAt(x, y, row, column))
        return;
    if (button == 3) {
        // The middle button picks up the kind under the pointer.
        FSession.Select(FSession.Grid().Kind(row, column));
        FSession.PlaceCursor(row, column);
        return;
    }
    FButton = button == 2 ? 2 : 1;
    FSession.StrokeBegin(row, column, FButton == 2 ? 0 : FSession.Selected());
}

void TEditorScreen::MouseMove(int x, int y) {
    FMouseX = x;
    FMouseY = y;
    int row = 0, column = 0;
    const bool onCell = FSession.CellAt(x, y, row, column);
    FHoverRow = onCell ? row : 0;
    FHoverColumn = onCell ? column : 0;
    if (FOverlay == TOverlay::Browser)
        for (int i = 0; i < int(FBrowserLevels.size()); ++i)
            if (BrowserTile(i).Contains(x, y))
                FBrowserIndex = i;
    if (FButton != 0 && onCell)
        FSession.StrokeTo(row, column);
}

void TEditorScreen::MouseUp() {
    if (FButton == 0)
        return;
    FButton = 0;
    FSession.StrokeEnd();
}
