// The options dialog's logic: filling the edits, opening and closing, OK and Cancel, and the
// edits and spinners reached by name.
#include "options/Options.h"

#include "engine/Convert.h"
#include "engine/Errors.h"
#include "game/Game.h"

#include <exception>

TControlForm* ControlForm = nullptr;

TControlForm::TControlForm(TGameForm& game)
    : FGame(game), FSelf(std::make_shared<TControlForm*>(this)) {
    ControlForm = this;
    SlowSpeed.SetText("1");
    FastSpeed.SetText("1");
    GameSpeed.SetText("15");
    StartLevel.SetText("1");
    EndLevel.SetText("1");
    // Drawn over every presented frame while open; the game keeps running beneath.
    std::weak_ptr<TControlForm*> self = FSelf;
    FGame.DXDraw.Overlays.push_back({[self] {
                                         std::shared_ptr<TControlForm*> form = self.lock();
                                         return form && *form && (*form)->FOpen;
                                     },
                                     [self](TSurface& frame) {
                                         if (std::shared_ptr<TControlForm*> form = self.lock();
                                             form && *form)
                                             (*form)->Paint(frame);
                                     },
                                     {}});
}

TControlForm::~TControlForm() {
    *FSelf = nullptr;
    if (ControlForm == this)
        ControlForm = nullptr;
}

std::array<TEdit*, 6> TControlForm::Edits() {
    return {&SlowSpeed, &FastSpeed, &GameSpeed, &StartLevel, &EndLevel, &NameEdit};
}

std::array<TUpDown*, 5> TControlForm::Spinners() {
    return {&UpDown1, &UpDown2, &UpDown3, &UpDown4, &UpDown5};
}

TEdit* TControlForm::EditByName(const std::string& name) {
    for (TEdit* edit : Edits())
        if (edit->Name == name)
            return edit;
    return nullptr;
}

const TEdit* TControlForm::EditByName(const std::string& name) const {
    return const_cast<TControlForm*>(this)->EditByName(name);
}

TUpDown* TControlForm::SpinnerOf(const TEdit* edit) {
    for (TUpDown* spinner : Spinners())
        if (&spinner->Associate == edit)
            return spinner;
    return nullptr;
}

void TControlForm::LoadFields() {
    SlowSpeed.SetText(IntToStr(FGame.SlowSpeed));
    FastSpeed.SetText(IntToStr(FGame.FastSpeed));
    StartLevel.SetText(IntToStr(FGame.StartLevel));
    EndLevel.SetText(IntToStr(FGame.EndLevel));
    GameSpeed.SetText(IntToStr(FGame.GameSpeed));
}

bool TControlForm::Execute() {
    // The dialog shows the ordinary pointer and lets it move freely while it is open.
    FGame.Platform.SetCursorVisible(true);
    FGame.Platform.SetMouseCaptured(false);
    ModalResult = 0;
    FOpen = true;
    FormActivate();
    Repaint();
    Notify("open", "", true);
    int result = Application->ShowModal(*this);
    if (Application->ModalBlocking && FOpen) {
        // The loop ended without a button (the program is quitting).
        Close(result);
    }
    return result == mrOk;
}

void TControlForm::FormActivate() {
    // Centred on the screen, then 100 pixels to the left: the same place at every opening.
    Left = (FGame.DXDraw.Width - ClientWidth) / 2 - 100;
    Top = (FGame.DXDraw.Height - ClientHeight) / 2;
    LoadFields();
    FPressed = FHover = 0;
    FDragEdit = nullptr;
    SetFocus(0, true);
}

void TControlForm::OKButtonClick() {
    Notify("ok", "", false);
    struct TDone {
        TControlForm& Form;
        ~TDone() { Form.Notify("ok", "", true); }
    } done{*this};
    // The game's own failures are shown in the error box and stop here; the dialog stays open.
    try {
        // Every text must be a number before anything changes, in this order (the first that
        // is none is the one reported).
        TGameForm::TSettings settings;
        settings.SlowSpeed = StrToInt(SlowSpeed.Text());
        settings.FastSpeed = StrToInt(FastSpeed.Text());
        settings.GameSpeed = StrToInt(GameSpeed.Text());
        settings.StartLevel = StrToInt(StartLevel.Text());
        settings.EndLevel = StrToInt(EndLevel.Text());
        // Saved exactly as typed, and before anything of the game changes: a write that fails
        // (a full disk, a read-only file) leaves the game as it was, playable.
        FGame.WriteSettings(StartLevel.Text(), EndLevel.Text(), SlowSpeed.Text(), FastSpeed.Text());
        FGame.RestartWithSettings(settings);
        Close(mrOk);
    } catch (const std::exception& e) {
        Application->ShowException(ErrorText(e));
    }
}

void TControlForm::CancelButtonClick() {
    Notify("cancel", "", false);
    Close(mrCancel);
    Notify("cancel", "", true);
}

void TControlForm::Close(int result) {
    ModalResult = result;
    if (!FOpen)
        return;
    FOpen = false;
    FPressed = FHover = 0;
    FDragEdit = nullptr;
    FGame.Platform.SetCursorVisible(false);
    FGame.Platform.SetMouseCaptured(true);
    // Without a blocking loop the dialog leaves the application's hands here, unless the
    // message loop is handling one of its events and closes it afterwards.
    if (!Application->ModalBlocking && !FInEvent && Application->Modal() == this)
        Application->EndModal();
    // The frame without the dialog, even while the game is paused.
    Repaint();
}

bool TControlForm::IsOpen() const {
    return FOpen;
}

bool TControlForm::SetEditText(const std::string& edit, const std::string& text) {
    TEdit* target = EditByName(edit);
    if (!target)
        return false;
    target->SetText(text);
    return true;
}

std::string TControlForm::EditText(const std::string& edit) const {
    const TEdit* target = EditByName(edit);
    return target ? target->Text() : std::string();
}

bool TControlForm::SpinUp(const std::string& edit) {
    TUpDown* spinner = SpinnerOf(EditByName(edit));
    if (!spinner)
        return false;
    spinner->Click(true);
    return true;
}

bool TControlForm::SpinDown(const std::string& edit) {
    TUpDown* spinner = SpinnerOf(EditByName(edit));
    if (!spinner)
        return false;
    spinner->Click(false);
    return true;
}
