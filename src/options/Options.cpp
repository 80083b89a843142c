// The options dialog.
#include "options/Options.h"

#include "game/Game.h"

TControlForm* ControlForm = nullptr;

TControlForm::TControlForm(TGameForm& game) : FGame(game) { ControlForm = this; }

TControlForm::~TControlForm() {
    if (ControlForm == this)
        ControlForm = nullptr;
}

void TControlForm::LoadFields() {}
bool TControlForm::Execute() { return false; }
void TControlForm::FormActivate() {}
void TControlForm::OKButtonClick() {}
void TControlForm::CancelButtonClick() {}
void TControlForm::HandleEvent(const TEvent& event) { (void)event; }
bool TControlForm::SetEditText(const std::string&, const std::string&) { return false; }
std::string TControlForm::EditText(const std::string&) const { return ""; }
bool TControlForm::SpinUp(const std::string&) { return false; }
bool TControlForm::SpinDown(const std::string&) { return false; }
bool TControlForm::IsOpen() const { return false; }
