// The options dialog: ball speeds, paddle speed and level range, saved and applied on OK.
#pragma once

#include "engine/Application.h"
#include "engine/Surface.h"
#include "options/Edit.h"
#include "options/UpDown.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TGameForm;

// The options dialog: a borderless window over the running game, drawn as an overlay on the
// game's display. Shown modally on F2; OK saves the settings and restarts the game.
class TControlForm : public TModalWindow {
public:
    explicit TControlForm(TGameForm& game);
    ~TControlForm() override;
    TControlForm(const TControlForm&) = delete;
    TControlForm& operator=(const TControlForm&) = delete;

    // Fills the edits from the game state.
    void LoadFields();
    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();
    // Runs when the dialog opens: its place, and the edits filled from the game state.
    void FormActivate();
    void OKButtonClick();
    void CancelButtonClick();
    // The ">>" button beside the player's name: it has no function.
    void NameButtonClick() {}
    void HandleEvent(const TEvent& event) override;

    // The edits by name ("SlowSpeed", "FastSpeed", "GameSpeed", "StartLevel", "EndLevel",
    // "NameEdit"), as scripts and tests reach them; false for an unknown name.
    bool SetEditText(const std::string& edit, const std::string& text);
    std::string EditText(const std::string& edit) const;
    // A click on the up or down arrow of the spinner beside the edit.
    bool SpinUp(const std::string& edit);
    bool SpinDown(const std::string& edit);
    bool IsOpen() const;
    // The dialog's place on the screen (its left and top edge).
    int Left = 0;
    int Top = 0;

    // The client area and the modal results.
    static constexpr int ClientWidth = 355;
    static constexpr int ClientHeight = 209;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // The controls, in rows from the top.
    TEdit SlowSpeed{"SlowSpeed", {112, 40, 153, 17}};
    TEdit FastSpeed{"FastSpeed", {112, 64, 153, 17}};
    TEdit GameSpeed{"GameSpeed", {112, 88, 153, 17}};
    TEdit StartLevel{"StartLevel", {112, 112, 153, 17}};
    TEdit EndLevel{"EndLevel", {112, 136, 153, 17}};
    // The name edit runs on under the ">>" button; its text stays left of it.
    TEdit NameEdit{"NameEdit", {112, 160, 185, 17}, 152};
    TUpDown UpDown1{{265, 40, 34, 17}, SlowSpeed, 1, 100, 1};
    TUpDown UpDown2{{265, 64, 34, 17}, FastSpeed, 1, 100, 1};
    TUpDown UpDown3{{265, 88, 34, 17}, GameSpeed, 1, 100, 15};
    TUpDown UpDown4{{265, 112, 34, 17}, StartLevel, 1, 1000, 1};
    TUpDown UpDown5{{265, 136, 34, 17}, EndLevel, 1, 1000, 1};
    static constexpr TControlRect NameButton{264, 160, 33, 17};
    static constexpr TControlRect OKButton{112, 184, 97, 18};
    static constexpr TControlRect CancelButton{208, 184, 89, 18};

    // The control holding the keyboard focus, by name: an edit's, "NameButton", "OKButton" or
    // "CancelButton".
    std::string FocusedControl() const;

private:
    TGameForm& FGame;
    bool FOpen = false;
    // True while an event is being handled (the message loop closes the window afterwards).
    bool FInEvent = false;
    // Keyboard focus: a place in the tab order (TabOrder).
    int FFocus = 0;
    // The part under a pressed mouse button, the part under the pointer, the edit being
    // dragged over to select.
    int FPressed = 0;
    int FHover = 0;
    TEdit* FDragEdit = nullptr;
    // Counts changes of focus, pressed and hover parts (for redrawing).
    uint64_t FLookRevision = 0;
    // The overlay outlives nothing: it reads the dialog through this cell, cleared on exit.
    std::shared_ptr<TControlForm*> FSelf;
    // The dialog's picture, rebuilt when its look has changed.
    TPicture FFace;
    TSurface FView;
    uint64_t FViewKey = ~uint64_t(0);

    // The parts of the dialog a mouse button can press: edits and spinner arrows are
    // numbered from their base by their place in Edits() and Spinners().
    enum TPart : int {
        PartNone = 0,
        PartOK = 1,
        PartCancel = 2,
        PartNameButton = 3,
        PartEdit = 10,
        PartDown = 20,
        PartUp = 30,
    };
    // The tab order: the edits from the top down (as in Edits()), the ">>" button beside the
    // last one, then OK and Cancel.
    static constexpr std::array<int, 9> TabStops{PartEdit,       PartEdit + 1, PartEdit + 2,
                                                 PartEdit + 3,   PartEdit + 4, PartEdit + 5,
                                                 PartNameButton, PartOK,       PartCancel};
    // The edit at a place in the tab order; null for a button.
    TEdit* TabOrder(int index);
    // The place of a part in the tab order.
    static int TabIndexOf(int part);
    // The button holding the focus (PartNameButton, PartOK, PartCancel), or PartNone.
    int FocusedButton() const;
    TEdit* EditByName(const std::string& name);
    const TEdit* EditByName(const std::string& name) const;
    TUpDown* SpinnerOf(const TEdit* edit);
    std::array<TUpDown*, 5> Spinners();
    std::array<TEdit*, 6> Edits();

    // Closes the dialog with a result: the pointer is hidden and captured for play again.
    void Close(int result);
    // Moves the keyboard focus; an edit focused from the keyboard selects all its text.
    void SetFocus(int index, bool selectAll);

    // Events (OptionsInput.cpp); each returns whether the look changed.
    bool MouseDown(int x, int y, bool shift);
    bool MouseMove(int x, int y);
    bool MouseUp(int x, int y);
    bool KeyDown(int key, bool shift, bool repeat);
    bool TextInput(const std::string& text);
    int PartAt(int x, int y);
    void ClickPart(int part);
    // A spinner clicked by the player.
    void Spin(TUpDown& spinner, bool up);
    // Tells the game's observer of one of the player's actions (TGameObserver::DialogAction).
    void Notify(const char* action, const std::string& edit, bool done);
    // Tells of the edits whose text differs from before (their texts, in Edits() order).
    void NotifyEdited(const std::array<std::string, 6>& before);

    // Drawing (OptionsView.cpp).
    uint64_t LookKey() const;
    void BuildView();
    void Paint(TSurface& frame);
    void LookChanged() { ++FLookRevision; }
    // Shows the dialog's new look at once when no frame tick is coming to show it.
    void Repaint();
};

// The options dialog, created at start-up and living until exit.
extern TControlForm* ControlForm;
