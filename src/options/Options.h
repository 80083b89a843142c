// The options dialog: ball speeds, paddle speed and level range, saved and applied on OK.
#pragma once

#include "engine/Application.h"

#include <array>
#include <string>

class TGameForm;

class TControlForm : public TModalWindow {
public:
    explicit TControlForm(TGameForm& game);
    ~TControlForm() override;

    // Fills the edits from the game state.
    void LoadFields();
    // Shows the dialog modally; true when it was closed with OK.
    bool Execute();
    // Runs when the dialog opens: its place, and the edits filled from the game state.
    void FormActivate();
    void OKButtonClick();
    void CancelButtonClick();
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

private:
    TGameForm& FGame;
};

// The options dialog, created at start-up and living until exit.
extern TControlForm* ControlForm;
