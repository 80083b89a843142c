// The options dialog as the player meets it: its place, the pointer, the game running behind
// it, its picture over the presented frame, and the mouse and keys on its controls.
#include "OptionsFixture.h"

#include "art/Art.h"
#include "engine/Input.h"

namespace {

class OptionsViewTest : public OptionsFixture {
protected:
    const TRGB EditBack = RGB(255, 255, 225);
    const TRGB Teal = RGB(0, 128, 128);
};

TEST_F(OptionsViewTest, F2OpensTheDialogAtItsPlaceWithAFreePointerOverTheRunningGame) {
    Make();
    ToReadyToServe();
    EXPECT_FALSE(Run->Platform.CursorVisible);
    EXPECT_TRUE(Run->Platform.MouseCaptured);
    Open();
    EXPECT_EQ(Dialog().Left, 122);
    EXPECT_EQ(Dialog().Top, 195);
    EXPECT_TRUE(Run->Platform.CursorVisible);
    EXPECT_FALSE(Run->Platform.MouseCaptured);
    EXPECT_EQ(App().Modal(), &Dialog());
    EXPECT_EQ(Dialog().FocusedControl(), "SlowSpeed");
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "3");
    EXPECT_EQ(Dialog().EditText("FastSpeed"), "5");
    EXPECT_EQ(Dialog().EditText("GameSpeed"), "15");
    EXPECT_EQ(Dialog().EditText("StartLevel"), "1");
    EXPECT_EQ(Dialog().EditText("EndLevel"), "2");
    EXPECT_EQ(Dialog().EditText("NameEdit"), "");

    // The game goes on behind the dialog, but the input states read nothing.
    TPlayer* paddle = G().Player.Get();
    ASSERT_NE(paddle, nullptr);
    const double x = paddle->X;
    Run->Press(isLeft);
    EXPECT_TRUE(Run->Tick());
    Tick(4);
    EXPECT_EQ(paddle->X, x);
    // The game window gets no keys: F1, Space and F3 change nothing; Esc is the dialog's
    // Cancel and does not quit the game.
    const bool sound = G().SoundOn;
    for (int key : {VK::F1, VK::Space, VK::F3})
        SendKey(key);
    EXPECT_FALSE(G().HelpShown);
    EXPECT_EQ(G().SoundOn, sound);
    EXPECT_TRUE(Dialog().IsOpen());
    SendKey(VK::Escape);
    EXPECT_FALSE(App().Terminated());
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_FALSE(Run->Platform.CursorVisible);
    EXPECT_TRUE(Run->Platform.MouseCaptured);
    Tick(4);
    EXPECT_LT(paddle->X, x);
    Run->Release(isLeft);

    // Every opening puts the dialog at the same place, focus in the top edit.
    Dialog().Left = Dialog().Top = 0;
    Open();
    EXPECT_EQ(Dialog().Left, 122);
    EXPECT_EQ(Dialog().Top, 195);
    EXPECT_EQ(Dialog().FocusedControl(), "SlowSpeed");
}

TEST_F(OptionsViewTest, TheDialogIsDrawnOverTheFrameAndRepaintedWhilePaused) {
    Make();
    ToReadyToServe();
    const TControlRect& slow = Dialog().SlowSpeed.Bounds;
    const int px = slow.X + slow.W - 3, py = slow.Y + slow.H / 2;
    Tick();
    EXPECT_FALSE(Near(DialogPixel(px, py), EditBack));
    Key(VK::Menu); // pause: no tick runs from here on
    ASSERT_FALSE(Run->Tick());

    int presented = Run->Platform.Presented;
    Open();
    EXPECT_GT(Run->Platform.Presented, presented);
    EXPECT_TRUE(Near(DialogPixel(px, py), EditBack));
    // The face picture fills the client area where no control lies.
    const TPicture face = Art::DialogFace();
    for (auto [x, y] : {std::pair{20, 20}, std::pair{60, 100}, std::pair{330, 60}})
        EXPECT_EQ(DialogPixel(x, y), From565(To565(face.At(x, y)))) << x << "," << y;
    // The edits' text is teal.
    EXPECT_TRUE(AreaHas(slow, Teal, 24));

    // Typing shows at once, without a tick.
    const std::vector<TRGB> before = Area(slow);
    presented = Run->Platform.Presented;
    Type("Ace");
    EXPECT_GT(Run->Platform.Presented, presented);
    EXPECT_NE(Area(slow), before);
    EXPECT_TRUE(AreaHas(slow, Teal, 24));

    // Closed, the frame shows the game again, even while paused.
    presented = Run->Platform.Presented;
    Dialog().CancelButtonClick();
    EXPECT_GT(Run->Platform.Presented, presented);
    EXPECT_FALSE(Near(DialogPixel(px, py), EditBack));
}

TEST_F(OptionsViewTest, WhileTheGameRunsTheNextTickShowsTheChange) {
    Make();
    ToReadyToServe();
    Open();
    Tick();
    const TControlRect& slow = Dialog().SlowSpeed.Bounds;
    const std::vector<TRGB> before = Area(slow);
    const int presented = Run->Platform.Presented;
    Type("Ace");
    // No frame of its own: the running game presents the next one anyway.
    EXPECT_EQ(Run->Platform.Presented, presented);
    Tick();
    EXPECT_EQ(Run->Platform.Presented, presented + 1);
    EXPECT_NE(Area(slow), before);
    // In the background no tick runs, so the dialog presents by itself.
    Run->SetActive(false);
    Type("!");
    EXPECT_EQ(Run->Platform.Presented, presented + 2);
}

TEST_F(OptionsViewTest, TypingAndEditingKeysWorkInTheFocusedEdit) {
    Make();
    Open();
    // The top edit has the focus with its text selected: typing replaces it.
    Type("Bob");
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "Bob");
    SendKey(VK::Left);
    SendKey(VK::Back);
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "Bb");
    SendKey(VK::Home);
    SendKey(VK::Delete);
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "b");
    SendKey(VK::End);
    Type("!");
    SendKey(VK::Left, true); // Shift+Left selects the "!"
    Type("?");
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "b?");
    SendKey(VK::Home, true);
    SendKey(VK::Delete);
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "");

    // The buttons take no text and no editing keys, and ">>" does nothing on Space.
    for (const auto& [tabs, button] :
         {std::pair{6, "NameButton"}, std::pair{1, "OKButton"}, std::pair{1, "CancelButton"}}) {
        for (int i = 0; i < tabs; ++i)
            SendKey(VK::Tab);
        ASSERT_EQ(Dialog().FocusedControl(), button);
        std::vector<std::string> texts;
        for (TEdit* edit : {&Dialog().SlowSpeed, &Dialog().FastSpeed, &Dialog().GameSpeed,
                            &Dialog().StartLevel, &Dialog().EndLevel, &Dialog().NameEdit})
            texts.push_back(edit->Text());
        Type("x");
        SendKey(VK::Back);
        SendKey(VK::Delete);
        SendKey(VK::Up);
        if (std::string(button) == "NameButton")
            SendKey(VK::Space);
        std::vector<std::string> after;
        for (TEdit* edit : {&Dialog().SlowSpeed, &Dialog().FastSpeed, &Dialog().GameSpeed,
                            &Dialog().StartLevel, &Dialog().EndLevel, &Dialog().NameEdit})
            after.push_back(edit->Text());
        EXPECT_EQ(after, texts);
        EXPECT_TRUE(Dialog().IsOpen());
    }

    // Up and Down step the spinner bound to the focused edit.
    for (int i = 0; i < 3; ++i)
        SendKey(VK::Tab);
    ASSERT_EQ(Dialog().FocusedControl(), "GameSpeed");
    SendKey(VK::Up);
    EXPECT_EQ(Dialog().EditText("GameSpeed"), "16");
    SendKey(VK::Down);
    SendKey(VK::Down);
    EXPECT_EQ(Dialog().EditText("GameSpeed"), "14");
}

TEST_F(OptionsViewTest, MouseFocusesAnEditPlacesTheCaretAndSelectsByDragging) {
    Make();
    Open();
    const TEdit& slow = Dialog().SlowSpeed;
    const TControlRect& r = slow.Bounds;
    Dialog().SetEditText("SlowSpeed", "12345");
    // A click right of the text puts the caret at its end.
    Click(r.X + r.W - 4, MidY(r));
    EXPECT_EQ(Dialog().FocusedControl(), "SlowSpeed");
    EXPECT_EQ(slow.Caret(), 5u);
    EXPECT_FALSE(slow.HasSelection());
    Type("6");
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "123456");
    // A click between characters puts the caret there.
    Click(r.X + slow.XOf(2), MidY(r));
    EXPECT_EQ(slow.Caret(), 2u);
    // Dragging selects from where the button went down.
    Mouse(TEvent::MouseDown, r.X + slow.XOf(1), MidY(r));
    Mouse(TEvent::MouseMove, r.X + slow.XOf(4), MidY(r));
    Mouse(TEvent::MouseUp, r.X + slow.XOf(4), MidY(r));
    EXPECT_EQ(slow.SelText(), "234");
    Type("0");
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "1056");
    // Moving after the button is up selects nothing more.
    Mouse(TEvent::MouseMove, r.X + 1, MidY(r));
    EXPECT_FALSE(slow.HasSelection());
    // Shift+click extends from the caret.
    Click(r.X + 1, MidY(r));
    Run->Platform.HeldKeys.insert(VK::Shift);
    Click(r.X + r.W - 4, MidY(r));
    Run->Platform.HeldKeys.erase(VK::Shift);
    EXPECT_EQ(slow.SelText(), "1056");
    // A click on the bare face changes nothing.
    Click(20, 100);
    EXPECT_EQ(Dialog().FocusedControl(), "SlowSpeed");
    EXPECT_EQ(slow.SelText(), "1056");
}

TEST_F(OptionsViewTest, SpinnerArrowsAndButtonsActWhereTheyAreDrawn) {
    Make();
    ToReadyToServe();
    Open();
    const TControlRect down = Dialog().UpDown3.DownArrow(), up = Dialog().UpDown3.UpArrow();
    Click(MidX(up), MidY(up));
    EXPECT_EQ(Dialog().EditText("GameSpeed"), "16");
    Click(MidX(down), MidY(down));
    Click(MidX(down), MidY(down));
    EXPECT_EQ(Dialog().EditText("GameSpeed"), "14");
    // Spinners take no focus.
    EXPECT_EQ(Dialog().FocusedControl(), "SlowSpeed");
    // The ">>" button takes the focus and does nothing else.
    Click(MidX(TControlForm::NameButton), MidY(TControlForm::NameButton));
    EXPECT_EQ(Dialog().FocusedControl(), "NameButton");
    EXPECT_TRUE(Dialog().IsOpen());

    // A button pressed and released elsewhere does not act.
    const TControlRect ok = TControlForm::OKButton, cancel = TControlForm::CancelButton;
    Mouse(TEvent::MouseDown, MidX(ok), MidY(ok));
    Mouse(TEvent::MouseMove, MidX(ok), 10);
    Mouse(TEvent::MouseUp, MidX(ok), 10);
    EXPECT_TRUE(Dialog().IsOpen());
    // Cancel at its place.
    Click(MidX(cancel), MidY(cancel));
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().ModalResult, TControlForm::mrCancel);
    EXPECT_EQ(App().Modal(), nullptr);
    EXPECT_FALSE(G().GameOverShown);
    // OK at its place.
    Open();
    Click(MidX(ok), MidY(ok));
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().ModalResult, TControlForm::mrOk);
    EXPECT_EQ(App().Modal(), nullptr);
    EXPECT_TRUE(G().GameOverShown);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(OptionsViewTest, BlockingExecuteReturnsTrueOnlyForOk) {
    struct TCase {
        std::vector<TEvent> Events;
        bool Result;
        int Boxes;
    };
    auto at = [](TEvent::TKind kind, const TControlRect& r) {
        TEvent e;
        e.Kind = kind;
        e.X = 122 + r.X + r.W / 2;
        e.Y = 195 + r.Y + r.H / 2;
        e.Button = 1;
        return e;
    };
    auto key = [](int vk) {
        TEvent e;
        e.Kind = TEvent::KeyDown;
        e.Key = vk;
        return e;
    };
    TEvent typed;
    typed.Kind = TEvent::TextInput;
    typed.Text = "x";
    const TControlRect ok = TControlForm::OKButton, cancel = TControlForm::CancelButton;
    const TControlRect slow{112, 40, 153, 17};
    const TCase cases[] = {
        {{at(TEvent::MouseDown, ok), at(TEvent::MouseUp, ok)}, true, 0},
        {{at(TEvent::MouseDown, cancel), at(TEvent::MouseUp, cancel)}, false, 0},
        {{key(VK::Return)}, true, 0},
        {{key(VK::Escape)}, false, 0},
        // A bad number keeps the dialog open until Cancel.
        {{at(TEvent::MouseDown, slow), at(TEvent::MouseUp, slow), typed, at(TEvent::MouseDown, ok),
          at(TEvent::MouseUp, ok), at(TEvent::MouseDown, cancel), at(TEvent::MouseUp, cancel)},
         false,
         1},
        {{typed, key(VK::Return), key(VK::Escape)}, false, 1},
    };
    Make();
    App().ModalBlocking = true;
    for (const TCase& c : cases) {
        SCOPED_TRACE("case " + std::to_string(&c - cases));
        for (const TEvent& e : c.Events)
            Run->Platform.Events.push_back(e);
        EXPECT_EQ(Dialog().Execute(), c.Result);
        EXPECT_FALSE(Dialog().IsOpen());
        EXPECT_EQ(App().Modal(), nullptr);
        EXPECT_FALSE(Run->Platform.CursorVisible);
        EXPECT_TRUE(Run->Platform.MouseCaptured);
        EXPECT_TRUE(Run->Platform.Events.empty());
        EXPECT_EQ(int(Boxes().size()), c.Boxes);
    }
}

TEST_F(OptionsViewTest, ScriptedAccessKnowsTheSixEditsByName) {
    Make();
    Open();
    for (const char* name :
         {"SlowSpeed", "FastSpeed", "GameSpeed", "StartLevel", "EndLevel", "NameEdit"}) {
        EXPECT_TRUE(Dialog().SetEditText(name, std::string(name) + "!"));
        EXPECT_EQ(Dialog().EditText(name), std::string(name) + "!");
    }
    EXPECT_FALSE(Dialog().SetEditText("Nope", "1"));
    EXPECT_EQ(Dialog().EditText("Nope"), "");
    // The name edit has no spinner.
    EXPECT_FALSE(Dialog().SpinUp("NameEdit"));
    EXPECT_FALSE(Dialog().SpinDown("Bogus"));
    EXPECT_TRUE(Dialog().SpinDown("SlowSpeed"));
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "1");
}

} // namespace
