// The options dialog: ball speeds, paddle speed and level range, saved and applied on OK.
#pragma once

#include "engine/Application.h"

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
    void FormActivate();
    void OKButtonClick();
    void CancelButtonClick();
    void HandleEvent(const TEvent& event) override;

private:
    TGameForm& FGame;
};

// The options dialog, created at start-up and living until exit.
extern TControlForm* ControlForm;
