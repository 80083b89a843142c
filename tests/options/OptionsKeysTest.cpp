// The options dialog from the keyboard: Return is OK (or the focused button), Esc is Cancel,
// Space presses the focused button, Tab walks from the top edit down to OK and Cancel and
// Shift+Tab back, and a key that closed the dialog does nothing more while it is held.
#include "OptionsFixture.h"

#include <vector>

namespace {

class OptionsKeysTest : public OptionsFixture {
protected:
    // Sky blue: the buttons' captions and their focus mark.
    const TRGB ButtonText = RGB(135, 206, 235);
    int SkyBluePixels(const TControlRect& r) {
        int n = 0;
        for (TRGB p : Area(r))
            n += Near(p, ButtonText) ? 1 : 0;
        return n;
    }
    void Tabs(int n, bool back = false) {
        for (int i = 0; i < n; ++i)
            SendKey(VK::Tab, back);
    }
};

TEST_F(OptionsKeysTest, ReturnEscAndSpacePressTheButtonsAsAClickDoes) {
    struct TCase {
        const char* Name;
        int Tabs; // from the top edit; negative: Shift+Tab
        int Key;
        int Result; // 0: the dialog stays open
    };
    const TCase cases[] = {
        {"Return in the top edit", 0, VK::Return, TControlForm::mrOk},
        {"Return in the name edit", 5, VK::Return, TControlForm::mrOk},
        {"Return on OK", 7, VK::Return, TControlForm::mrOk},
        {"Space on OK", 7, VK::Space, TControlForm::mrOk},
        {"Return on Cancel", 8, VK::Return, TControlForm::mrCancel},
        {"Space on Cancel", -1, VK::Space, TControlForm::mrCancel},
        {"Esc in an edit", 3, VK::Escape, TControlForm::mrCancel},
        {"Esc on OK", 7, VK::Escape, TControlForm::mrCancel},
        {"Return on >>", 6, VK::Return, 0},
        {"Space on >>", -3, VK::Space, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n");
        Make();
        const std::string speed = SpeedFile();
        Open();
        // The top edit has the focus with its text selected.
        Type("7");
        Tabs(c.Tabs < 0 ? -c.Tabs : c.Tabs, c.Tabs < 0);
        SendKey(c.Key);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Dialog().IsOpen(), c.Result == 0);
        EXPECT_EQ(App().Modal(), c.Result == 0 ? &Dialog() : nullptr);
        if (c.Result == 0)
            continue;
        EXPECT_EQ(Dialog().ModalResult, c.Result);
        const bool ok = c.Result == TControlForm::mrOk;
        EXPECT_EQ(G().SlowSpeed, ok ? 7 : 3);
        EXPECT_EQ(SpeedFile() == speed, !ok);
        EXPECT_EQ(G().GameOverShown, ok);
        EXPECT_FALSE(App().Terminated());
    }
}

TEST_F(OptionsKeysTest, ReturnWithABadNumberShowsTheErrorAndKeepsTheDialogOpen) {
    Make();
    ToReadyToServe();
    const std::string speed = SpeedFile(), levels = LevelsFile();
    Open();
    Type("x");
    SendKey(VK::Return);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"'x' is not a valid integer value."});
    EXPECT_TRUE(Dialog().IsOpen());
    EXPECT_EQ(App().Modal(), &Dialog());
    EXPECT_EQ(Dialog().EditText("SlowSpeed"), "x");
    EXPECT_EQ(Dialog().FocusedControl(), "SlowSpeed");
    EXPECT_EQ(SpeedFile(), speed);
    EXPECT_EQ(LevelsFile(), levels);
    EXPECT_FALSE(G().GameOverShown);
    EXPECT_NE(G().Player.Get(), nullptr);
    // Held down, Return does not ask again and again.
    SendKey(VK::Return, false, true);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Dialog().IsOpen());
    // Mended, the next Return goes through.
    SendKey(VK::Back);
    Type("4");
    SendKey(VK::Return);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(Dialog().IsOpen());
    EXPECT_EQ(Dialog().ModalResult, TControlForm::mrOk);
    EXPECT_EQ(G().SlowSpeed, 4);
    EXPECT_TRUE(G().GameOverShown);
}

TEST_F(OptionsKeysTest, TabWalksFromTheTopEditToCancelAndShiftTabBackBothWrapping) {
    Make();
    Open();
    const std::vector<std::string> order = {
        "SlowSpeed", "FastSpeed",  "GameSpeed", "StartLevel",   "EndLevel",
        "NameEdit",  "NameButton", "OKButton",  "CancelButton",
    };
    EXPECT_EQ(Dialog().FocusedControl(), order[0]);
    for (size_t i = 1; i <= order.size(); ++i) {
        SendKey(VK::Tab);
        EXPECT_EQ(Dialog().FocusedControl(), order[i % order.size()]);
    }
    for (size_t i = order.size(); i-- > 0;) {
        SendKey(VK::Tab, true);
        EXPECT_EQ(Dialog().FocusedControl(), order[i]);
    }
    // An edit reached by Tab has all its text selected.
    Dialog().SetEditText("GameSpeed", "15");
    Tabs(2);
    EXPECT_EQ(Dialog().GameSpeed.SelText(), "15");
    Type("9");
    EXPECT_EQ(Dialog().EditText("GameSpeed"), "9");
}

TEST_F(OptionsKeysTest, TheFocusedButtonShowsItsFocusMarkAndOnlyIt) {
    Make();
    Open();
    const TControlRect buttons[] = {TControlForm::NameButton, TControlForm::OKButton,
                                    TControlForm::CancelButton};
    Tick();
    std::vector<int> plain;
    for (const TControlRect& r : buttons)
        plain.push_back(SkyBluePixels(r));
    // From the top edit, Tab 6 times reaches ">>", then OK, then Cancel.
    Tabs(6);
    for (size_t focused = 0; focused < 3; ++focused) {
        Tick();
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("focus on button " + std::to_string(focused) + ", looking at " +
                         std::to_string(i));
            if (i == focused)
                // A dotted frame around the caption: at least a fifth of its perimeter.
                EXPECT_GT(SkyBluePixels(buttons[i]), plain[i] + (buttons[i].W + buttons[i].H) / 5);
            else
                EXPECT_EQ(SkyBluePixels(buttons[i]), plain[i]);
        }
        SendKey(VK::Tab);
    }
    // Back in the top edit, no button is marked.
    Tick();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(SkyBluePixels(buttons[i]), plain[i]);
}

TEST_F(OptionsKeysTest, AKeyThatClosedTheDialogDoesNothingMoreWhileItIsHeld) {
    Make();
    ToReadyToServe();
    // Space on the focused Cancel: held, it does not serve; pressed again, it does.
    Open();
    SendKey(VK::Tab, true);
    ASSERT_EQ(Dialog().FocusedControl(), "CancelButton");
    SendKey(VK::Space);
    ASSERT_FALSE(Dialog().IsOpen());
    SendKey(VK::Space, false, true);
    SendKey(VK::Space, false, true);
    EXPECT_FALSE(G().BallInPlay);
    SendKeyUp(VK::Space);
    SendKey(VK::Space);
    EXPECT_TRUE(G().BallInPlay);

    // Esc: held, it does not quit the game; other keys held act as ever.
    Open();
    SendKey(VK::Escape);
    ASSERT_FALSE(Dialog().IsOpen());
    SendKey(VK::Escape, false, true);
    EXPECT_FALSE(App().Terminated());
    SendKey(VK::F1, false, true);
    EXPECT_TRUE(G().HelpShown);
    // A new press quits, even when the release went unseen.
    SendKey(VK::Escape);
    EXPECT_TRUE(App().Terminated());
}

} // namespace
