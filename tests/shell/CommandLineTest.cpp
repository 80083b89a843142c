// The command line: what each form of the options asks for, and what is refused.
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, OptionsGiveTheActionAndTheWindow) {
    struct TCase {
        std::vector<std::string> Args;
        TCommandLine::TAction Action;
        bool FullScreen;
        int Scale;
        bool Asked;
    } cases[] = {
        // Without an option the choice kept from the last run holds (Asked false).
        {{}, TCommandLine::Play, true, 0, false},
        {{"--record", "game.rec"}, TCommandLine::Play, true, 0, false},
        {{"--window"}, TCommandLine::Play, false, 0, true},
        {{"--fullscreen"}, TCommandLine::Play, true, 0, true},
        {{"--window", "--fullscreen"}, TCommandLine::Play, true, 0, true},
        {{"--fullscreen", "--window"}, TCommandLine::Play, false, 0, true},
        // A size asks for a window, unless full screen is asked for too.
        {{"--scale", "2"}, TCommandLine::Play, false, 2, true},
        {{"--scale=8"}, TCommandLine::Play, false, 8, true},
        {{"--scale=1", "--fullscreen"}, TCommandLine::Play, true, 1, true},
        {{"--fullscreen", "--scale", "3"}, TCommandLine::Play, true, 3, true},
        {{"--help"}, TCommandLine::Help, true, 0, false},
        {{"-h", "--frob"}, TCommandLine::Help, true, 0, false},
        {{"--window", "-V"}, TCommandLine::Version, false, 0, true},
        {{"--version"}, TCommandLine::Version, true, 0, false},
        // "--" ends the options: nothing after it is read.
        {{"--", "--frob"}, TCommandLine::Play, true, 0, false},
        {{"--", "--window"}, TCommandLine::Play, true, 0, false},
    };
    for (const TCase& c : cases) {
        std::string label;
        for (const std::string& a : c.Args)
            label += a + " ";
        TCommandLine line = ParseCommandLine(c.Args);
        EXPECT_EQ(line.Action, c.Action) << label;
        EXPECT_EQ(line.FullScreen, c.FullScreen) << label;
        EXPECT_EQ(line.Scale, c.Scale) << label;
        EXPECT_EQ(line.ScreenAsked, c.Asked) << label;
    }
}

TEST(CommandLine, RecordedGamesNameTheirFiles) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Record, Dump, PlayBack;
    } cases[] = {
        {{"--record", "game.rec"}, "game.rec", "", ""},
        {{"--record=game.rec", "--dump", "live.dump"}, "game.rec", "live.dump", ""},
        {{"--dump=live.dump", "--window", "--record", "out/g.rec"}, "out/g.rec", "live.dump", ""},
        {{"--play", "game.rec", "--scale", "2"}, "", "", "game.rec"},
    };
    for (const TCase& c : cases) {
        TCommandLine line = ParseCommandLine(c.Args);
        SCOPED_TRACE(c.Args.front());
        EXPECT_EQ(line.Action, TCommandLine::Play);
        EXPECT_EQ(line.Record, c.Record);
        EXPECT_EQ(line.Dump, c.Dump);
        EXPECT_EQ(line.PlayBack, c.PlayBack);
    }
}

// The level editor, with or without a level, in a window or full screen.
TEST(CommandLine, EditOpensTheEditorOnALevel) {
    struct TCase {
        std::vector<std::string> Args;
        int Level;
        bool FullScreen;
    } cases[] = {
        {{"--edit"}, 0, true},
        {{"--edit", "7"}, 7, true},
        {{"--edit=1000"}, 1000, true},
        {{"--edit", "--window"}, 0, false},
        {{"--scale", "2", "--edit", "12"}, 12, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.back());
        TCommandLine line = ParseCommandLine(c.Args);
        EXPECT_EQ(line.Action, TCommandLine::Play);
        EXPECT_TRUE(line.Edit);
        EXPECT_EQ(line.EditLevel, c.Level);
        EXPECT_EQ(line.FullScreen, c.FullScreen);
    }
    EXPECT_FALSE(ParseCommandLine({"--window"}).Edit);
}

TEST(CommandLine, BadOptionsAndValuesAreRefusedWithOneLine) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Message;
    } cases[] = {
        {{"--frob"}, "unrecognized option '--frob'"},
        {{"-x"}, "unrecognized option '-x'"},
        {{"--windowed"}, "unrecognized option '--windowed'"},
        {{"level1"}, "unexpected argument 'level1'"},
        {{"--scale"}, "option '--scale' requires a number"},
        {{"--scale", "0"}, "invalid scale '0': give a whole number from 1 to 8"},
        {{"--scale", "9"}, "invalid scale '9': give a whole number from 1 to 8"},
        {{"--scale=-1"}, "invalid scale '-1': give a whole number from 1 to 8"},
        {{"--scale=2x"}, "invalid scale '2x': give a whole number from 1 to 8"},
        {{"--scale="}, "invalid scale '': give a whole number from 1 to 8"},
        {{"--scale", "4294967298"}, "invalid scale '4294967298': give a whole number from 1 to 8"},
        {{"--record"}, "option '--record' requires a file"},
        {{"--play="}, "option '--play' requires a file, not an empty name"},
        {{"--dump", "live.dump"}, "option '--dump' goes with '--record'"},
        {{"--play", "a.rec", "--record", "b.rec"},
         "options '--play' and '--record' do not go together"},
        {{"--edit", "0"}, "invalid level '0': give a whole number from 1 to 1000"},
        {{"--edit", "1001"}, "invalid level '1001': give a whole number from 1 to 1000"},
        {{"--edit=0x7"}, "invalid level '0x7': give a whole number from 1 to 1000"},
        {{"--edit", "two"}, "invalid level 'two': give a whole number from 1 to 1000"},
        {{"--edit="}, "invalid level '': give a whole number from 1 to 1000"},
        {{"--edit", "2", "--record", "b.rec"},
         "option '--edit' goes with neither '--play' nor '--record'"},
    };
    for (const TCase& c : cases) {
        TCommandLine line = ParseCommandLine(c.Args);
        EXPECT_EQ(line.Action, TCommandLine::Error) << c.Message;
        EXPECT_EQ(line.Message, c.Message);
        EXPECT_EQ(CommandLineErrorText(line),
                  "bouncero: " + c.Message + "\nTry 'bouncero --help' for more information.\n");
    }
}

TEST(CommandLine, UsageNamesEveryOptionAndKeyAndVersionTheNumber) {
    const std::string usage = UsageText();
    for (const char* word : {"--window", "--fullscreen", "--scale N", "--edit [N]", "--help",
                             "--version", "Space", "Shift", "F1", "F2", "F3", "Alt", "F11", "Esc"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    EXPECT_EQ(VersionText().rfind("Bouncero " BOUNCERO_TEST_VERSION "\n", 0), 0u) << VersionText();
}

} // namespace
