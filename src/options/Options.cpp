// The options dialog.
#include "options/Options.h"

#include "game/Game.h"

TControlForm* ControlForm = nullptr;

TControlForm::TControlForm(TGameForm& game) : FGame(game) {
    ControlForm = this;
}

TControlForm::~TControlForm() {
    if (ControlForm == this)
        ControlForm = nullptr;
}

void TControlForm::LoadFields() {}
bool TControlForm::Execute() {
    return false;
}
void TControlForm::FormActivate() {}
void TControlForm::OKButtonClick() {}
void TControlForm::CancelButtonClick() {}
void TControlForm::HandleEvent(const TEvent& event) {
    (void)event;
}
