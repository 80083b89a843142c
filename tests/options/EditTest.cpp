// Tests of the options dialog's single-line edit and its spinner: editing operations, caret and
// selection, pixel mapping with scrolling, and the spinner's reading and stepping of the edit.
#include "options/Edit.h"
#include "options/UpDown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEdit MakeEdit(const std::string& text) {
    TEdit edit("Test", {112, 40, 153, 17});
    edit.SetText(text);
    return edit;
}

// One editing step, written as a short word so the table reads like keystrokes.
void Apply(TEdit& edit, const std::string& step) {
    if (step == "left")
        edit.MoveLeft(false);
    else if (step == "right")
        edit.MoveRight(false);
    else if (step == "home")
        edit.MoveHome(false);
    else if (step == "end")
        edit.MoveEnd(false);
    else if (step == "shift-left")
        edit.MoveLeft(true);
    else if (step == "shift-right")
        edit.MoveRight(true);
    else if (step == "shift-home")
        edit.MoveHome(true);
    else if (step == "shift-end")
        edit.MoveEnd(true);
    else if (step == "back")
        edit.Backspace();
    else if (step == "del")
        edit.Delete();
    else if (step == "all")
        edit.SelectAll();
    else if (step.rfind("type:", 0) == 0)
        edit.Insert(step.substr(5));
    else
        FAIL() << "unknown step " << step;
}

TEST(EditTest, EditingStepsGiveTextCaretAndSelection) {
    struct TCase {
        std::string Start;
        std::vector<std::string> Steps;
        std::string Text;
        size_t Caret;
        size_t Anchor;
    };
    const TCase cases[] = {
        // Typing at the start (where SetText leaves the caret), then at the end.
        {"15", {"type:3"}, "315", 1, 1},
        {"15", {"end", "type:0"}, "150", 3, 3},
        // Backspace and Delete at both ends and in the middle.
        {"123", {"back"}, "123", 0, 0},
        {"123", {"end", "del"}, "123", 3, 3},
        {"123", {"right", "back"}, "23", 0, 0},
        {"123", {"right", "del"}, "13", 1, 1},
        // Shift+arrows select; typing replaces the selection; Backspace and Delete remove it.
        {"1000", {"shift-end", "type:7"}, "7", 1, 1},
        {"1000", {"end", "shift-left", "shift-left", "back"}, "10", 2, 2},
        {"1000", {"right", "shift-right", "shift-right", "del"}, "10", 1, 1},
        {"abc", {"end", "shift-home"}, "abc", 0, 3},
        // A selection collapses to its left or right end under a plain arrow.
        {"abcdef", {"right", "shift-right", "shift-right", "left"}, "abcdef", 1, 1},
        {"abcdef", {"right", "shift-right", "shift-right", "right"}, "abcdef", 3, 3},
        // Shift+arrow back over the anchor turns the selection round.
        {"abcdef", {"right", "right", "shift-right", "shift-left", "shift-left"}, "abcdef", 1, 2},
        // Select all, then type: the whole text goes.
        {"12", {"all", "type:99"}, "99", 2, 2},
        // Control characters are not typed.
        {"", {"type:1\t2\r\n3\x7f"}, "123", 3, 3},
        // Moves stop at the ends.
        {"ab", {"left", "home", "left"}, "ab", 0, 0},
        {"ab", {"end", "right", "shift-right"}, "ab", 2, 2},
        // A character of several bytes is one step and goes whole.
        {"a\xc3\xa9z", {"right", "right"}, "a\xc3\xa9z", 3, 3},
        {"a\xc3\xa9z", {"end", "left", "back"}, "az", 1, 1},
        {"a\xc3\xa9z", {"right", "del"}, "az", 1, 1},
        {"\xe2\x82\xac", {"shift-right"}, "\xe2\x82\xac", 3, 0},
    };
    for (const TCase& c : cases) {
        TEdit edit = MakeEdit(c.Start);
        for (const std::string& step : c.Steps)
            Apply(edit, step);
        std::string where = "start '" + c.Start + "'";
        for (const std::string& step : c.Steps)
            where += " " + step;
        EXPECT_EQ(edit.Text(), c.Text) << where;
        EXPECT_EQ(edit.Caret(), c.Caret) << where;
        EXPECT_EQ(edit.Anchor(), c.Anchor) << where;
    }
}

TEST(EditTest, SetTextPutsTheCaretAtTheStartWithoutSelection) {
    TEdit edit = MakeEdit("12345");
    edit.SelectAll();
    ASSERT_TRUE(edit.HasSelection());
    edit.SetText("7");
    EXPECT_EQ(edit.Text(), "7");
    EXPECT_EQ(edit.Caret(), 0u);
    EXPECT_FALSE(edit.HasSelection());
    EXPECT_EQ(edit.SelText(), "");
}

TEST(EditTest, MoveToNeverCutsACharacter) {
    TEdit edit = MakeEdit("x\xc3\xa9y");
    edit.MoveTo(2, false); // inside the two bytes of the accented letter
    EXPECT_EQ(edit.Caret(), 1u);
    edit.MoveTo(99, true);
    EXPECT_EQ(edit.Caret(), 4u);
    EXPECT_EQ(edit.SelText(), "\xc3\xa9y");
}

TEST(EditTest, EveryChangeCountsAsARevision) {
    TEdit edit = MakeEdit("1");
    uint64_t before = edit.Revision();
    edit.MoveEnd(false);
    EXPECT_GT(edit.Revision(), before);
    before = edit.Revision();
    edit.Insert("2");
    EXPECT_GT(edit.Revision(), before);
}

TEST(EditTest, PixelsAndOffsetsMapBothWays) {
    TEdit edit = MakeEdit("12345");
    EXPECT_EQ(edit.Scroll(), 0);
    EXPECT_EQ(edit.XOf(0), TEdit::Margin);
    for (size_t offset = 0; offset <= 5; ++offset) {
        if (offset > 0) {
            EXPECT_GT(edit.XOf(offset), edit.XOf(offset - 1)) << offset;
        }
        EXPECT_EQ(edit.OffsetAt(edit.XOf(offset)), offset) << offset;
        // A pixel or two beside a boundary still finds it.
        EXPECT_EQ(edit.OffsetAt(edit.XOf(offset) + 1), offset) << offset;
    }
    // Far left and far right of the text: its ends.
    EXPECT_EQ(edit.OffsetAt(-50), 0u);
    EXPECT_EQ(edit.OffsetAt(1000), 5u);
}

TEST(EditTest, LongTextScrollsToKeepTheCaretInView) {
    TEdit edit("Name", {112, 160, 185, 17}, 152);
    edit.SetText(std::string(60, '8'));
    EXPECT_EQ(edit.Scroll(), 0);
    edit.MoveEnd(false);
    const int caret = edit.XOf(edit.Caret());
    EXPECT_GT(edit.Scroll(), 0);
    EXPECT_GE(caret, 0);
    // The narrower text width counts, not the edit's own.
    EXPECT_LT(caret, edit.TextWidth);
    // Back home, the start of the text shows again.
    edit.MoveHome(false);
    EXPECT_EQ(edit.Scroll(), 0);
    EXPECT_EQ(edit.XOf(0), TEdit::Margin);
    // Deleting text pulls the scroll back so no empty room is left on the right.
    edit.MoveEnd(false);
    ASSERT_GT(edit.Scroll(), 0);
    for (int i = 0; i < 55; ++i)
        edit.Backspace();
    EXPECT_EQ(edit.Scroll(), 0);
}

TEST(UpDownTest, ClickReadsTheEditStepsWithinTheRangeAndWritesDigits) {
    struct TCase {
        std::string Text;
        int32_t Min, Max, Start;
        bool Up;
        std::string Shown;
        int32_t Position;
    };
    const TCase cases[] = {
        {"5", 1, 100, 1, true, "6", 6},
        {"5", 1, 100, 1, false, "4", 4},
        // No wrap at either end.
        {"100", 1, 100, 1, true, "100", 100},
        {"1", 1, 100, 50, false, "1", 1},
        {"999", 1, 1000, 1, true, "1000", 1000},
        {"1000", 1, 1000, 1, true, "1000", 1000},
        // Text that is no number, or a number outside the range: the last position steps.
        {"abc", 1, 100, 7, true, "8", 8},
        {"", 1, 100, 15, false, "14", 14},
        {"5000", 1, 1000, 3, true, "4", 4},
        {"0", 1, 100, 1, false, "1", 1},
        {"-4", 1, 100, 9, true, "10", 10},
        {"12 ", 1, 100, 20, true, "21", 21},
        // The settings conversion: leading blanks, a sign, hexadecimal.
        {" 12", 1, 100, 1, true, "13", 13},
        {"+12", 1, 100, 1, false, "11", 11},
        {"$10", 1, 100, 1, true, "17", 17},
    };
    for (const TCase& c : cases) {
        TEdit edit = MakeEdit(c.Text);
        TUpDown spinner({265, 40, 34, 17}, edit, c.Min, c.Max, c.Start);
        spinner.Click(c.Up);
        EXPECT_EQ(edit.Text(), c.Shown) << "'" << c.Text << "' " << (c.Up ? "up" : "down");
        EXPECT_EQ(spinner.Position(), c.Position) << "'" << c.Text << "'";
    }
}

TEST(UpDownTest, RepeatedClicksClimbToTheTopAndStay) {
    TEdit edit = MakeEdit("995");
    TUpDown spinner({265, 112, 34, 17}, edit, 1, 1000, 1);
    for (int i = 0; i < 10; ++i)
        spinner.Click(true);
    EXPECT_EQ(edit.Text(), "1000");
    spinner.Click(false);
    EXPECT_EQ(edit.Text(), "999");
}

TEST(UpDownTest, TheLeftArrowIsDownAndTheRightArrowUp) {
    TEdit edit = MakeEdit("1");
    TUpDown spinner({265, 40, 34, 17}, edit, 1, 100, 1);
    const TControlRect down = spinner.DownArrow(), up = spinner.UpArrow();
    EXPECT_EQ(down.X, 265);
    EXPECT_EQ(down.W + up.W, 34);
    EXPECT_EQ(up.X, down.X + down.W);
    EXPECT_EQ(up.H, 17);
}

} // namespace
