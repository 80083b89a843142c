// Tests of the replay program's parts: the script reader, the JSON it writes and reads, the dump
// of a running game, and the check of a dump against a stored expectation.
#include "harness/Replay.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "harness/HeadlessGame.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Script reader

struct TBadScript {
    const char* Script;
    int Line;
    const char* Says;
};

class ReplayScriptRefused : public ::testing::TestWithParam<TBadScript> {};

TEST_P(ReplayScriptRefused, NamesTheLine) {
    const TBadScript& bad = GetParam();
    try {
        ParseReplayScript(bad.Script);
        FAIL() << "accepted: " << bad.Script;
    } catch (const EReplayError& e) {
        EXPECT_EQ(e.Line, bad.Line) << e.what();
        std::string message = e.what();
        EXPECT_EQ(message.rfind("line " + std::to_string(bad.Line) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(bad.Says), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, ReplayScriptRefused,
    ::testing::Values(TBadScript{"start\njump 3\n", 2, "unknown command 'jump'"},
                      TBadScript{"# a comment\n\nstart\ntick\n", 4, "needs a lag count"},
                      TBadScript{"start\ntick 0\n", 2, "1 or more"},
                      TBadScript{"start\ntick -3\n", 2, "1 or more"},
                      TBadScript{"start\ntick 16 16\n", 2, "too many arguments"},
                      TBadScript{"start\nticks 0 16\n", 2, "number of ticks"},
                      TBadScript{"start\nticks 10\n", 2, "needs a number of ticks and a lag"},
                      TBadScript{"start\ntick 1.5\n", 2, "not '1.5'"},
                      TBadScript{"start\nkey\n", 2, "virtual-key code"},
                      TBadScript{"start\nkey space\n", 2, "not 'space'"},
                      TBadScript{"start\nkey 70000\n", 2, "0 to 65535"},
                      TBadScript{"start\npress\n", 2, "needs input states"},
                      TBadScript{"start\npress left b33\n", 2, "unknown input state 'b33'"},
                      TBadScript{"start\nrelease b0\n", 2, "unknown input state 'b0'"},
                      TBadScript{"start\nactive 2\n", 2, "0 or 1"},
                      TBadScript{"sound 2\nstart\n", 1, "'sound' takes 0 or 1, not '2'"},
                      TBadScript{"sound\n", 1, "'sound' needs 0 or 1"},
                      TBadScript{"sound 0\nstart\nsound 1\n", 3, "must come before start"},
                      TBadScript{"start\ndialog\n", 2, "needs an action"},
                      TBadScript{"start\ndialog close\n", 2, "unknown dialog action"},
                      TBadScript{"start\ndialog set\n", 2, "needs an edit name"},
                      TBadScript{"start\ndialog set Speed 3\n", 2, "unknown edit 'Speed'"},
                      TBadScript{"start\ndialog up\n", 2, "needs an edit name"},
                      TBadScript{"start\ndialog ok now\n", 2, "too many arguments"},
                      TBadScript{"exedir\n", 1, "needs a folder"},
                      TBadScript{"start\nexedir /tmp\n", 2, "must come before start"},
                      TBadScript{"press left\ncwd /tmp\n", 2, "must come before start"},
                      // A recording's own commands.
                      TBadScript{"recording 2\n", 1, "does not read"},
                      TBadScript{"start\nrecording 1\n", 2, "must be the first command"},
                      TBadScript{"recording 1\nexedir /tmp\n", 2, "takes no 'exedir'"},
                      TBadScript{"file System/../x a\n", 1, "file of the game's folder"},
                      TBadScript{"file /etc/passwd a\n", 1, "file of the game's folder"},
                      TBadScript{"file Pictures/a.bmp a\n", 1, "file of the game's folder"},
                      TBadScript{"file System/a \\zb\n", 1, "bad escape"},
                      TBadScript{"file System/a \\x4\n", 1, "bad escape"},
                      TBadScript{"nofile System//a\n", 1, "file of the game's folder"},
                      TBadScript{"items 12ab\n", 1, "16 hex digits"},
                      TBadScript{"items 0123456789ABCDEF\n", 1, "16 hex digits"},
                      // What came of the file operations.
                      TBadScript{"noread System/a\n", 1, "needs the error's text"},
                      TBadScript{"nowrite System/a \n", 1, "needs the error's text"},
                      TBadScript{"unwritable System/../a Disk full\n", 1, "file of the game's"},
                      TBadScript{"nowrite System/a \\q\n", 1, "bad escape"},
                      TBadScript{"wrote\n", 1, "'wrote' needs a file of the game's folder"},
                      TBadScript{"writable System/a b\n", 1, "too many arguments"},
                      TBadScript{"writable /etc/passwd\n", 1, "file of the game's folder"},
                      // A repeat count past its limit: refused, not run for hours.
                      TBadScript{"ticks 2147483647 16\n", 1, "from 1 to 1000000"},
                      TBadScript{"start\nticks 1000001 16\n", 2, "from 1 to 1000000"}));

// The limits of a script, just inside and just outside: the longest line, the most ticks of
// one line and of a whole script.
TEST(ReplayScript, LimitsHoldJustInsideAndAreRefusedJustOutside) {
    const std::string longest = "#" + std::string(MaxScriptLineBytes - 1, 'x') + "\n";
    EXPECT_NO_THROW(ParseReplayScript("start\n" + longest));
    EXPECT_NO_THROW(
        ParseReplayScript("start\n" + longest.substr(0, MaxScriptLineBytes - 1) + "\r\n"));
    std::string repeats;
    for (int64_t ticks = 0; ticks < MaxScriptTicks; ticks += MaxTicksRepeat)
        repeats += "ticks " + std::to_string(MaxTicksRepeat) + " 16\n";
    EXPECT_EQ(ParseReplayScript(repeats).Commands.size(), size_t(MaxScriptTicks / MaxTicksRepeat));
    const struct {
        std::string Script;
        int Line;
        const char* Says;
    } outside[] = {
        {"start\n#" + std::string(MaxScriptLineBytes, 'x') + "\n", 2, "a line longer than"},
        {repeats + "tick 16\n", int(MaxScriptTicks / MaxTicksRepeat) + 1, "ticks in all"},
    };
    for (const auto& c : outside) {
        try {
            ParseReplayScript(c.Script);
            ADD_FAILURE() << "accepted: " << c.Says;
        } catch (const EReplayError& e) {
            EXPECT_EQ(e.Line, c.Line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
    }
}

// Each line a recording writes of what came of a file operation reads back as written, its
// error text escaped as a file's content is.
TEST(ReplayScript, OutcomeLinesRoundTrip) {
    const std::string text = "Disk # full\\ \r\n";
    const struct {
        const char* Word;
        TReplayCommand::TKind Kind;
        bool Failed;
    } lines[] = {
        {"noread", TReplayCommand::NoRead, true},
        {"writable", TReplayCommand::Writable, false},
        {"unwritable", TReplayCommand::Unwritable, true},
        {"wrote", TReplayCommand::Wrote, false},
        {"nowrite", TReplayCommand::NoWrite, true},
    };
    for (const auto& l : lines) {
        const std::string line = std::string(l.Word) + " System/Levels/Levels.txt" +
                                 (l.Failed ? " " + EscapeFileText(text) : "") + "\n";
        const TReplayScript script = ParseReplayScript(line);
        ASSERT_EQ(script.Commands.size(), 1u) << line;
        const TReplayCommand& c = script.Commands[0];
        EXPECT_EQ(c.Kind, l.Kind) << line;
        EXPECT_STREQ(c.Word(), l.Word);
        EXPECT_EQ(c.Name(), "System/Levels/Levels.txt");
        EXPECT_EQ(c.Text(), l.Failed ? text : "") << line;
    }
}

// The names and texts stay with every copy of a script.
TEST(ReplayScript, ACopyKeepsItsTexts) {
    std::string big(20000, 'b');
    std::optional<TReplayScript> first =
        ParseReplayScript("file System/a.txt " + big + "\ndialog set NameEdit  x \n");
    const TReplayScript copy = *first;
    first.reset();
    ASSERT_EQ(copy.Commands.size(), 2u);
    EXPECT_EQ(copy.Commands[0].Text(), big);
    EXPECT_EQ(copy.Commands[1].Name(), "NameEdit");
    EXPECT_EQ(copy.Commands[1].Text(), " x ");
}

// A file's content goes into one line and comes back byte for byte.
TEST(ReplayScript, FileContentsRoundTripThroughOneLine) {
    std::string every;
    for (int c = 0; c < 256; ++c)
        every += char(c);
    for (const std::string& content :
         {std::string("8\r\n12\r\n"), std::string(" # lead\\ "), std::string(), every}) {
        const std::string escaped = EscapeFileText(content);
        EXPECT_EQ(escaped.find_first_of("\r\n"), std::string::npos);
        TReplayScript script = ParseReplayScript("file System/Maps/Level1.txt " + escaped + "\n");
        ASSERT_EQ(script.Commands.size(), 1u);
        EXPECT_EQ(script.Commands[0].Name(), "System/Maps/Level1.txt");
        EXPECT_EQ(script.Commands[0].Text(), content);
    }
}

// A recording killed in the middle of a line plays up to its last whole line; a script that is
// no recording must be whole.
TEST(ReplayScript, ARecordingCutShortEndsAtItsLastWholeLine) {
    TReplayScript cut = ParseReplayScript("recording 1\nstart\ntick 16\ntic");
    EXPECT_TRUE(cut.Recorded);
    ASSERT_EQ(cut.Commands.size(), 3u);
    EXPECT_EQ(cut.Commands.back().Kind, TReplayCommand::Tick);
    EXPECT_THROW(ParseReplayScript("start\ntick 16\ntic"), EReplayError);
    EXPECT_FALSE(ParseReplayScript("start\n").Recorded);
}

// A script file is read as the game reads its files: what is no regular file is refused at
// once (a pipe nobody writes to would wait for ever), and so is one longer than any script.
TEST(ReplayScript, FilesThatAreNoScriptAreRefusedWithTheReason) {
    TTempDir dir;
    dir.Write("game.rec", "recording 1\nstart\ntick 16\n");
    EXPECT_EQ(LoadReplayScript(dir.Path() + "/game.rec").Commands.size(), 3u);
    ASSERT_EQ(::mkfifo((dir.Path() + "/pipe.rec").c_str(), 0644), 0);
    // The longest file read: lines of blanks up to the limit; one byte more is refused.
    std::string longest;
    while (longest.size() + 80 <= MaxScriptBytes)
        longest += std::string(79, ' ') + "\n";
    longest += std::string(MaxScriptBytes - longest.size() - 1, ' ') + "\n";
    dir.Write("longest.rec", longest);
    EXPECT_NO_THROW(LoadReplayScript(dir.Path() + "/longest.rec"));
    dir.Write("long.rec", longest + "\n");
    const struct {
        const char* Name;
        const char* Says;
    } cases[] = {
        {"missing.rec", "File not found"},
        {"pipe.rec", "File access denied"},
        {"long.rec", "File access denied"},
        {"", "Invalid file name"}, // the folder itself
    };
    for (const auto& c : cases) {
        const std::string path = dir.Path() + "/" + c.Name;
        SCOPED_TRACE(path);
        try {
            LoadReplayScript(path);
            ADD_FAILURE() << "read";
        } catch (const EReplayError& e) {
            EXPECT_EQ(e.Line, 0);
            EXPECT_NE(std::string(e.what()).find("cannot read the script " + path + ": " + c.Says),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(ReplayScript, ReadsEveryCommandWithItsArguments) {
    TReplayScript script = ParseReplayScript("# the folders first\r\n"
                                             "exedir game dir  # trailing comment\r\n"
                                             "cwd /tmp\n"
                                             "start\n"
                                             "\n"
                                             "key 32   # Space\n"
                                             "press left b3 b32\n"
                                             "release left\n"
                                             "tick 16\n"
                                             "ticks 120 17\n"
                                             "active 0\n"
                                             "dialog up SlowSpeed\n"
                                             "dialog down EndLevel\n"
                                             "dialog ok\n"
                                             "dialog cancel\n");
    const auto& c = script.Commands;
    ASSERT_EQ(c.size(), 13u);
    EXPECT_EQ(c[0].Kind, TReplayCommand::ExeDir);
    EXPECT_EQ(c[0].Text(), "game dir");
    EXPECT_EQ(c[0].Line, 2);
    EXPECT_EQ(c[1].Kind, TReplayCommand::Cwd);
    EXPECT_EQ(c[1].Text(), "/tmp");
    EXPECT_EQ(c[2].Kind, TReplayCommand::Start);
    EXPECT_EQ(c[3].Kind, TReplayCommand::Key);
    EXPECT_EQ(c[3].Value, 32);
    EXPECT_EQ(c[3].Line, 6);
    EXPECT_EQ(c[4].Kind, TReplayCommand::Press);
    EXPECT_EQ(c[4].States,
              (uint64_t(1) << isLeft) | (uint64_t(1) << isButton3) | (uint64_t(1) << isButton32));
    EXPECT_EQ(c[5].Kind, TReplayCommand::Release);
    EXPECT_EQ(c[5].States, uint64_t(1) << isLeft);
    EXPECT_EQ(c[6].Kind, TReplayCommand::Tick);
    EXPECT_EQ(c[6].Value, 16);
    EXPECT_EQ(c[7].Kind, TReplayCommand::Ticks);
    EXPECT_EQ(c[7].Count, 120);
    EXPECT_EQ(c[7].Value, 17);
    EXPECT_STREQ(c[7].Word(), "ticks");
    EXPECT_EQ(c[8].Kind, TReplayCommand::Active);
    EXPECT_EQ(c[8].Value, 0);
    EXPECT_EQ(c[9].Kind, TReplayCommand::DialogUp);
    EXPECT_EQ(c[9].Name(), "SlowSpeed");
    EXPECT_EQ(c[10].Kind, TReplayCommand::DialogDown);
    EXPECT_EQ(c[10].Name(), "EndLevel");
    EXPECT_EQ(c[11].Kind, TReplayCommand::DialogOk);
    EXPECT_EQ(c[12].Kind, TReplayCommand::DialogCancel);
    EXPECT_STREQ(c[12].Word(), "dialog");
    EXPECT_EQ(c[12].Line, 15);
}

struct TDialogText {
    const char* Line;
    const char* Name;
    const char* Text;
};

class ReplayDialogSet : public ::testing::TestWithParam<TDialogText> {};

// The text is everything after the one blank behind the name: blanks and '#' included.
TEST_P(ReplayDialogSet, KeepsTheTextAsItIs) {
    TReplayScript script = ParseReplayScript(std::string("start\n") + GetParam().Line + "\n");
    ASSERT_EQ(script.Commands.size(), 2u);
    const TReplayCommand& c = script.Commands[1];
    EXPECT_EQ(c.Kind, TReplayCommand::DialogSet);
    EXPECT_EQ(c.Name(), GetParam().Name);
    EXPECT_EQ(c.Text(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReplayDialogSet,
    ::testing::Values(TDialogText{"dialog set SlowSpeed 12", "SlowSpeed", "12"},
                      TDialogText{"dialog set NameEdit  a # b ", "NameEdit", " a # b "},
                      TDialogText{"dialog set GameSpeed ", "GameSpeed", ""},
                      TDialogText{"dialog set GameSpeed", "GameSpeed", ""},
                      TDialogText{"dialog  set   StartLevel x", "StartLevel", "x"},
                      TDialogText{"dialog set EndLevel #4", "EndLevel", "#4"}));

// ---------------------------------------------------------------------------------------------
// JSON

struct TRealText {
    double Value;
    const char* Text;
};

class ReplayJsonReal : public ::testing::TestWithParam<TRealText> {};

TEST_P(ReplayJsonReal, ShortestText) {
    std::string out;
    AppendJsonReal(out, GetParam().Value);
    EXPECT_EQ(out, GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Values, ReplayJsonReal,
                         ::testing::Values(TRealText{97.0, "97"}, TRealText{-0.5, "-0.5"},
                                           TRealText{0.1, "0.1"}, TRealText{0.015, "0.015"},
                                           TRealText{1.0 / 3.0, "0.3333333333333333"},
                                           TRealText{1e21, "1e+21"}, TRealText{0.0, "0"},
                                           TRealText{NAN, "null"}, TRealText{INFINITY, "null"}));

TEST(ReplayJson, RealsReadBackToTheSameDouble) {
    // A fixed sequence of doubles of every magnitude, each written and read again.
    uint64_t state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double value = std::ldexp(double(state >> 11) / double(1ull << 53), int(state % 80) - 40);
        if (state & 1)
            value = -value;
        std::string out;
        AppendJsonReal(out, value);
        double back = 0;
        auto [end, ec] = std::from_chars(out.data(), out.data() + out.size(), back);
        ASSERT_EQ(ec, std::errc()) << out;
        ASSERT_EQ(end, out.data() + out.size()) << out;
        ASSERT_EQ(back, value) << out;
    }
}

struct TStringText {
    std::string Value;
    const char* Json;
};

class ReplayJsonString : public ::testing::TestWithParam<TStringText> {};

TEST_P(ReplayJsonString, EscapedAndReadBack) {
    std::string out;
    AppendJsonString(out, GetParam().Value);
    EXPECT_EQ(out, GetParam().Json);
    TJsonValue back = ParseJson(out);
    EXPECT_EQ(back.Kind, TJsonValue::String);
    EXPECT_EQ(back.Text, GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReplayJsonString,
                         ::testing::Values(TStringText{"Crash", "\"Crash\""},
                                           TStringText{"say \"hi\"", "\"say \\\"hi\\\"\""},
                                           TStringText{"a\\b", "\"a\\\\b\""},
                                           TStringText{"3\r\n5\r\n", "\"3\\r\\n5\\r\\n\""},
                                           TStringText{"\t", "\"\\t\""},
                                           TStringText{std::string("\x01", 1), "\"\\u0001\""},
                                           TStringText{std::string("\0", 1), "\"\\u0000\""},
                                           TStringText{"caf\xe9", "\"caf\\u00e9\""},
                                           TStringText{"", "\"\""}));

TEST(ReplayJson, ReadsNestedValuesInOrder) {
    TJsonValue v = ParseJson(R"({"n":3,"s":[["TBall",1.5,-2e3,true,null,{}]],"z":"q"})");
    ASSERT_EQ(v.Kind, TJsonValue::Object);
    ASSERT_EQ(v.Members.size(), 3u);
    EXPECT_EQ(v.Members[0].first, "n");
    EXPECT_EQ(v.Members[2].first, "z");
    const TJsonValue& sprite = v.Member("s")->Items.at(0);
    ASSERT_EQ(sprite.Items.size(), 6u);
    EXPECT_EQ(sprite.Items[0].Text, "TBall");
    EXPECT_EQ(sprite.Items[1].Real, 1.5);
    EXPECT_EQ(sprite.Items[2].Real, -2000);
    EXPECT_TRUE(sprite.Items[3].Flag);
    EXPECT_EQ(sprite.Items[4].Kind, TJsonValue::Null);
    EXPECT_EQ(sprite.Items[5].Kind, TJsonValue::Object);
    for (const char* bad : {"{", "[1,]", "{\"a\" 1}", "tru", "1 2", "\"abc", "{\"a\":-}"})
        EXPECT_THROW(ParseJson(bad), std::runtime_error) << bad;
}

struct TLinePair {
    const char* Expected;
    const char* Actual;
    const char* Difference; // "" when the lines agree
};

class ReplayLineDifference : public ::testing::TestWithParam<TLinePair> {};

TEST_P(ReplayLineDifference, NamesTheFirstField) {
    std::string difference = DumpLineDifference(GetParam().Expected, GetParam().Actual);
    if (std::string(GetParam().Difference).empty())
        EXPECT_EQ(difference, "");
    else
        EXPECT_NE(difference.find(GetParam().Difference), std::string::npos) << difference;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayLineDifference,
    ::testing::Values(
        TLinePair{R"({"n":1,"f":{"Score":5}})", R"({"n":1,"f":{"Score":5}})", ""},
        TLinePair{R"({"f":{"ServeY":0.1}})", R"({"f":{"ServeY":0.1000000004}})", ""},
        TLinePair{R"({"f":{"ServeY":0.1}})", R"({"f":{"ServeY":0.10001}})",
                  "f.ServeY: expected 0.1, got 0.10001"},
        TLinePair{R"({"f":{"Score":5,"Lives":4}})", R"({"f":{"Score":5,"Lives":3}})",
                  "f.Lives: expected 4, got 3"},
        TLinePair{R"({"s":[["TPicNo",1,2],["TBall",3,4]]})",
                  R"({"s":[["TPicNo",1,2],["TBall",3,5]]})", "s[1] (TBall) Y: expected 4, got 5"},
        TLinePair{R"({"s":[["TBall",3,4,0,0,0,"Ball1",0,0,0,false,false,true,false,{"DX":3},7]]})",
                  R"({"s":[["TBall",3,4,0,0,0,"Ball1",0,0,0,false,false,true,false,{"DX":-3},7]]})",
                  "s[0] (TBall) extra.DX: expected 3, got -3"},
        TLinePair{R"({"s":[["TPicNo"]]})", R"({"s":[["TPicNo"],["TBall"]]})",
                  "s: expected 1 items, got 2 (the first one more is a \"TBall\")"},
        TLinePair{R"({"snd":[]})", R"({"snd":["DXWaveList/Crash"]})", "snd: expected 0 items"},
        TLinePair{R"({"dialog":null})", R"({"dialog":{"SlowSpeed":"3"}})",
                  "dialog: expected null, got an object"},
        TLinePair{R"({"n":1,"cmd":"tick"})", R"({"n":1,"ran":true})", "expected key \"cmd\""},
        TLinePair{R"({"f":{"BallInPlay":true}})", R"({"f":{"BallInPlay":false}})",
                  "f.BallInPlay: expected true, got false"},
        TLinePair{R"({"n":1})", "{\"n\":1", "the line is no JSON"}));

// ---------------------------------------------------------------------------------------------
// Expectations

std::vector<std::string> NumberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("{\"n\":" + std::to_string(i) +
                        ",\"cmd\":\"tick\",\"f\":{\"Score\":" + std::to_string(i * 10) + "}}");
    return lines;
}

std::string Stored(const std::vector<std::string>& lines, int every) {
    TExpectationWriter writer(every);
    for (const std::string& line : lines)
        writer.Add(line);
    return writer.Text();
}

std::string Checked(const std::string& expectation, const std::vector<std::string>& lines) {
    TExpectationCheck check(expectation);
    for (const std::string& line : lines)
        if (!check.Add(line))
            break;
    return check.Finish();
}

TEST(ReplayExpectation, StoresEveryNthLineAndTheLast) {
    std::string text = Stored(NumberedLines(23), 10);
    for (int stored : {1, 11, 21, 23})
        EXPECT_NE(
            text.find("line " + std::to_string(stored) + " {\"n\":" + std::to_string(stored) + ","),
            std::string::npos)
            << stored;
    for (int unstored : {2, 10, 12, 22})
        EXPECT_EQ(text.find("line " + std::to_string(unstored) + " "), std::string::npos)
            << unstored;
    EXPECT_NE(text.find("lines 23\n"), std::string::npos);
    EXPECT_NE(text.find("chunk 3 "), std::string::npos);
    EXPECT_EQ(text.find("chunk 4 "), std::string::npos);
}

TEST(ReplayExpectation, TheSameDumpMatches) {
    for (int every : {1, 4, 10, 50}) {
        std::vector<std::string> lines = NumberedLines(23);
        EXPECT_EQ(Checked(Stored(lines, every), lines), "") << every;
    }
}

struct TChangedDump {
    int Every;
    int ChangedLine; // 1-based; 0: one line fewer; -1: one line more
    const char* Report;
};

class ReplayExpectationFails : public ::testing::TestWithParam<TChangedDump> {};

TEST_P(ReplayExpectationFails, ReportsTheFirstDifference) {
    const TChangedDump& change = GetParam();
    std::vector<std::string> lines = NumberedLines(23);
    std::string expectation = Stored(lines, change.Every);
    if (change.ChangedLine > 0)
        lines[size_t(change.ChangedLine - 1)] = "{\"n\":" + std::to_string(change.ChangedLine) +
                                                ",\"cmd\":\"tick\",\"f\":{\"Score\":-1}}";
    else if (change.ChangedLine == 0)
        lines.pop_back();
    else
        lines.push_back(lines.back());
    std::string report = Checked(expectation, lines);
    EXPECT_NE(report.find(change.Report), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ReplayExpectationFails,
    ::testing::Values(
        TChangedDump{1, 7, "line 7 (script line 7, tick): f.Score: expected 70, got -1"},
        TChangedDump{10, 11, "line 11 (script line 11, tick): f.Score: expected 110, got -1"},
        TChangedDump{10, 23, "line 23 (script line 23, tick): f.Score: expected 230"},
        // Between stored lines only the hash tells, and the next stored line agrees.
        TChangedDump{10, 15, "lines 11 to 20"}, TChangedDump{10, 22, "lines 21 to 23"},
        TChangedDump{10, 0, "the dump has 22 lines"},
        TChangedDump{10, -1, "the dump has 24 lines"}));

TEST(ReplayExpectation, RefusesOtherText) {
    EXPECT_THROW(TExpectationCheck("{\"n\":1}\n"), std::runtime_error);
    EXPECT_THROW(TExpectationCheck("bouncero-replay expectation 1\nevery x\n"), std::runtime_error);
    EXPECT_THROW(TExpectationCheck("bouncero-replay expectation 1\nbogus 3\n"), std::runtime_error);
}

// ---------------------------------------------------------------------------------------------
// Running games

// A game folder of its own: slow 3, fast 5, levels 1 to 2, best 0, small maps.
class ReplayGame : public ::testing::Test {
protected:
    TTempDir Dir;
    void SetUp() override {
        Dir.WriteSettings("3\r\n5\r\n", "1\r\n2\r\n", "0\r\n");
        Dir.WriteMap(1, "2\r\n1111111111\r\n..........\r\n");
        Dir.WriteMap(2, "1\r\n.2........\r\n");
    }
    std::string Header() const { return "exedir " + Dir.Path() + "\ncwd " + BuiltGameDir() + "\n"; }
    std::vector<std::string> Run(const std::string& body) const {
        std::vector<std::string> lines;
        RunReplay(ParseReplayScript(Header() + body), [&](const std::string& line) {
            lines.push_back(line);
            return true;
        });
        return lines;
    }
    static TJsonValue Json(const std::string& line) { return ParseJson(line); }
};

// The script used by several tests: logo away, serve, play with the paddle moving.
const char* const PlayScript = "start\n"
                               "key 32\n"
                               "ticks 150 16\n"
                               "key 32\n"
                               "press right\n"
                               "ticks 40 16\n"
                               "release right\n"
                               "press left b3\n"
                               "ticks 60 17\n"
                               "key 114\n"
                               "ticks 30 16\n";

TEST_F(ReplayGame, TheSameScriptGivesTheSameDump) {
    std::vector<std::string> first = Run(PlayScript);
    std::vector<std::string> second = Run(PlayScript);
    ASSERT_EQ(first.size(), 1u + 1 + 150 + 1 + 40 + 60 + 1 + 30);
    EXPECT_EQ(first, second);
}

TEST_F(ReplayGame, AgreesWithTheGameDrivenDirectly) {
    std::vector<std::string> replay = Run(PlayScript);

    THeadlessGame game(Dir.Path(), BuiltGameDir());
    THeadlessDump dump(game, Dir.Path());
    game.Start();
    game.Key(VK::Space);
    game.Ticks(150, 16);
    game.Key(VK::Space);
    game.Press(isRight);
    game.Ticks(40, 16);
    game.Release(isRight);
    game.Press(isLeft);
    game.Press(isButton3);
    game.Ticks(60, 17);
    game.Key(VK::F3);
    game.Ticks(30, 16);

    TJsonValue direct = Json(dump.State());
    TJsonValue last = Json(replay.back());
    for (const char* key : {"f", "s", "nborder", "refs", "dialog"}) {
        ASSERT_NE(direct.Member(key), nullptr) << key;
        ASSERT_NE(last.Member(key), nullptr) << key;
    }
    // The state of both, as the dump writes it, must be the same text.
    std::string state = dump.State();
    std::string fromReplay = replay.back();
    EXPECT_NE(fromReplay.find(state.substr(1, state.find(",\"dialog\":") - 1)), std::string::npos);
    // Sounds and error boxes, line by line, add up to what the game's platform recorded.
    std::vector<std::string> sounds, boxes;
    for (const std::string& line : replay) {
        TJsonValue json = Json(line);
        for (const TJsonValue& sound : json.Member("snd")->Items)
            sounds.push_back(sound.Text);
        for (const TJsonValue& box : json.Member("err")->Items)
            boxes.push_back(box.Text);
    }
    EXPECT_EQ(sounds, game.Platform.Sounds);
    EXPECT_EQ(boxes, game.Platform.Boxes);
    EXPECT_EQ(game.Game().Score, int(last.Member("f")->Member("Score")->Real));
    EXPECT_EQ(double(RandSeed), last.Member("f")->Member("Random")->Real);
    EXPECT_FALSE(game.Game().SoundOn);
}

TEST_F(ReplayGame, WritesEveryKeyInOrder) {
    std::vector<std::string> lines = Run("tick 16\nstart\nkey 32\ntick 16\n");
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::string> tickKeys = {"n",    "cmd", "ran", "f",      "s",    "nborder",
                                               "refs", "snd", "err", "dialog", "files"};
    std::vector<std::string> otherKeys = tickKeys;
    otherKeys.erase(otherKeys.begin() + 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        TJsonValue line = Json(lines[i]);
        std::vector<std::string> keys;
        for (const auto& member : line.Members)
            keys.push_back(member.first);
        bool tick = line.Member("cmd")->Text == "tick";
        EXPECT_EQ(keys, tick ? tickKeys : otherKeys) << i;
    }
    TJsonValue first = Json(lines[0]);
    EXPECT_EQ(first.Member("n")->Real, 3); // the header takes two lines
    EXPECT_FALSE(first.Member("ran")->Flag);
    const std::vector<std::string> fieldOrder = {
        "BallInPlay",  "PlayerReady",  "BossAlive",  "SoundOn",   "Playing",    "GameOverShown",
        "LogoLeaving", "HelpShown",    "SlowSpeed",  "FastSpeed", "MaxResult",  "Score",
        "DropKind",    "BrokenCount",  "BlockCount", "GameSpeed", "PaddleMode", "GunEnergy",
        "LifeEnergy",  "Lives",        "GunType",    "ServeY",    "BallMode",   "BallCount",
        "BombX",       "BombY",        "DropX",      "DropY",     "Level",      "StartLevel",
        "EndLevel",    "TimerEnabled", "Random"};
    std::vector<std::string> fields;
    TJsonValue tick = Json(lines[3]);
    for (const auto& member : tick.Member("f")->Members)
        fields.push_back(member.first);
    EXPECT_EQ(fields, fieldOrder);
    EXPECT_TRUE(tick.Member("ran")->Flag);
}

TEST_F(ReplayGame, SpritesSkipFramePiecesAndPointIntoTheDrawList) {
    std::vector<std::string> lines = Run("start\n");
    THeadlessGame game(Dir.Path(), BuiltGameDir());
    game.Start();
    TSpriteEngine& engine = game.Game().DXSpriteEngine;

    TJsonValue line = Json(lines[0]);
    const TJsonValue& sprites = *line.Member("s");
    int borders = 0;
    std::vector<TSprite*> listed;
    for (int i = 0; i < engine.Count(); ++i) {
        if (std::string(engine.Items(i)->ClassName()) == "TBorder")
            ++borders;
        else
            listed.push_back(engine.Items(i));
    }
    EXPECT_EQ(line.Member("nborder")->Real, borders);
    ASSERT_EQ(sprites.Items.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const TJsonValue& s = sprites.Items[i];
        ASSERT_EQ(s.Items.size(), 16u);
        EXPECT_EQ(s.Items[0].Text, listed[i]->ClassName());
        int draw = int(s.Items[15].Real);
        ASSERT_GE(draw, 0);
        ASSERT_LT(draw, engine.DrawCount());
        EXPECT_EQ(engine.DrawItems(draw), listed[i]) << i;
    }
    // The paddle reference names the paddle's place.
    const TJsonValue* player = line.Member("refs")->Member("Player");
    ASSERT_EQ(player->Kind, TJsonValue::Number);
    EXPECT_EQ(sprites.Items[size_t(player->Real)].Items[0].Text, "TPlayer");
    EXPECT_EQ(line.Member("refs")->Member("Ball1")->Kind, TJsonValue::Null);
}

TEST_F(ReplayGame, TicksRunOnlyWhileTheGameCanRun) {
    std::vector<std::string> lines = Run("tick 16\n" // before start
                                         "start\n"
                                         "tick 16\n" // runs
                                         "active 0\n"
                                         "tick 16\n" // inactive
                                         "active 1\n"
                                         "key 18\n" // Alt: paused
                                         "tick 16\n"
                                         "key 18\n"
                                         "tick 16\n" // runs again
                                         "key 27\n"  // Esc
                                         "ticks 2 16\n");
    std::vector<bool> ran;
    for (const std::string& line : lines) {
        TJsonValue json = Json(line);
        if (const TJsonValue* r = json.Member("ran"))
            ran.push_back(r->Flag);
    }
    EXPECT_EQ(ran, (std::vector<bool>{false, true, false, false, true, false, false}));
    EXPECT_FALSE(Json(lines[5]).Member("f")->Member("TimerEnabled")->Flag);
    EXPECT_TRUE(Json(lines[7]).Member("f")->Member("TimerEnabled")->Flag);
}

// "sound 0" before start: the game starts with the sound off (F3 turns it on) and plays exactly
// the same game, only without its sounds; "sound 1" is the game as it always starts.
TEST_F(ReplayGame, ASoundOffStartPlaysTheSameGameSilently) {
    const std::vector<std::string> heard = Run(std::string("sound 1\n") + PlayScript);
    const std::vector<std::string> silent = Run(std::string("sound 0\n") + PlayScript);
    ASSERT_EQ(heard.size(), Run(PlayScript).size());
    ASSERT_EQ(silent.size(), heard.size());
    // The two headers, "sound", and F3 on line 10 of the play.
    const std::string f3 = "{\"n\":13,\"cmd\":\"key\"";
    // A line with the sound as given and no sounds started.
    auto without = [](std::string line, bool soundOn) {
        for (const char* was : {"\"SoundOn\":true", "\"SoundOn\":false"}) {
            const size_t at = line.find(was);
            if (at != std::string::npos)
                line.replace(at, std::string(was).size(),
                             soundOn ? "\"SoundOn\":true" : "\"SoundOn\":false");
        }
        const size_t snd = line.find("\"snd\":[");
        line.erase(snd + 7, line.find(']', snd) - snd - 7);
        return line;
    };
    auto soundIs = [](const std::string& line, bool soundOn) {
        return line.find(soundOn ? "\"SoundOn\":true" : "\"SoundOn\":false") != std::string::npos;
    };
    auto quiet = [](const std::string& line) {
        return line.find("\"snd\":[]") != std::string::npos;
    };
    bool afterF3 = false;
    size_t soundsBeforeF3 = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        afterF3 = afterF3 || silent[i].rfind(f3, 0) == 0;
        EXPECT_TRUE(soundIs(silent[i], afterF3)) << i;
        EXPECT_TRUE(soundIs(heard[i], !afterF3)) << i;
        EXPECT_TRUE(afterF3 || quiet(silent[i])) << i;
        soundsBeforeF3 += !afterF3 && !quiet(heard[i]);
        EXPECT_EQ(without(heard[i], true), without(silent[i], true)) << i;
    }
    EXPECT_TRUE(afterF3);
    EXPECT_GT(soundsBeforeF3, 0u);
}

TEST_F(ReplayGame, KeysActOnlyAfterStartAndBeforeEsc) {
    std::vector<std::string> lines = Run("key 114\nstart\nkey 114\nkey 27\nkey 114\n");
    std::vector<bool> sound;
    for (const std::string& line : lines)
        sound.push_back(Json(line).Member("f")->Member("SoundOn")->Flag);
    EXPECT_EQ(sound, (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(ReplayGame, FilesWrittenAppearOnTheLineOfTheirStep) {
    // The options dialog's OK writes the level range, then the speeds; a second OK writes
    // them again with the same content, which still counts as written.
    std::vector<std::string> lines = Run("start\nkey 113\ndialog set StartLevel 2\n"
                                         "dialog up SlowSpeed\ntick 16\ndialog ok\ntick 16\n"
                                         "key 113\ndialog ok\ntick 16\n");
    ASSERT_EQ(lines.size(), 10u);
    std::vector<size_t> written;
    for (size_t i = 0; i < lines.size(); ++i) {
        TJsonValue json = Json(lines[i]);
        const TJsonValue* files = json.Member("files");
        ASSERT_NE(files, nullptr);
        if (files->Members.empty())
            continue;
        written.push_back(i);
        ASSERT_EQ(files->Members.size(), 2u);
        EXPECT_EQ(files->Members[0].first, "System/BallSpeed/Speed.txt");
        EXPECT_EQ(files->Members[0].second.Text, "4\r\n5\r\n");
        EXPECT_EQ(files->Members[1].first, "System/Levels/Levels.txt");
        EXPECT_EQ(files->Members[1].second.Text, "2\r\n2\r\n");
    }
    EXPECT_EQ(written, (std::vector<size_t>{5, 8}));
    EXPECT_EQ(Dir.Read("System/Levels/Levels.txt"), "2\r\n2\r\n");
}

TEST_F(ReplayGame, ErrorBoxesAppearOnTheLineOfTheirStep) {
    Dir.Write("System/Levels/Levels.txt", "1\r\nx\r\n");
    std::vector<std::string> lines = Run("tick 16\nstart\ntick 16\n");
    EXPECT_TRUE(Json(lines[0]).Member("err")->Items.empty());
    TJsonValue start = Json(lines[1]);
    const TJsonValue* err = start.Member("err");
    ASSERT_EQ(err->Items.size(), 1u);
    EXPECT_EQ(err->Items[0].Text, "'x' is not a valid integer value.");
    TJsonValue next = Json(lines[2]);
    for (const TJsonValue& box : next.Member("err")->Items)
        EXPECT_NE(box.Text, err->Items[0].Text);
}

TEST_F(ReplayGame, RefusesAMissingFolderBeforeRunning) {
    bool ran = false;
    try {
        RunReplay(ParseReplayScript("exedir " + Dir.Path() + "/nowhere\nstart\n"),
                  [&](const std::string&) {
                      ran = true;
                      return true;
                  });
        FAIL() << "ran without its folder";
    } catch (const EReplayError& e) {
        EXPECT_EQ(e.Line, 1);
    }
    EXPECT_FALSE(ran);
}

// A recording plays in a scratch folder holding only the files it carries: the current folder's
// settings are never read, the record write lands in the scratch folder, and the pictures'
// checksum must be this game's.
TEST_F(ReplayGame, ARecordingPlaysOnItsOwnFilesAndChecksItsPictures) {
    Dir.WriteSettings("1\r\n1\r\n", "4\r\n4\r\n", "777\r\n");
    THeadlessGame probe(Dir.Path(), BuiltGameDir());
    probe.Start();
    const std::string items = HexChecksum(ImageItemsChecksum(probe.Game()));
    const std::string recording = "recording 1\n"
                                  "file System/BallSpeed/Speed.txt 3\\r\\n5\\r\\n\n"
                                  "file System/Levels/Levels.txt 2\\r\\n3\\r\\n\n"
                                  "file System/Result/MaxResult.txt 0\\r\\n\n"
                                  "start\n";
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(Dir.Path());
    std::vector<std::string> lines;
    auto play = [&](const std::string& script) {
        lines.clear();
        RunReplay(ParseReplayScript(script), [&](const std::string& line) {
            lines.push_back(line);
            return true;
        });
    };
    play(recording + "items " + items + "\n");
    ASSERT_EQ(lines.size(), 1u);
    const TJsonValue first = Json(lines[0]);
    const TJsonValue& f = *first.Member("f");
    EXPECT_EQ(f.Member("SlowSpeed")->Text, "3");
    EXPECT_EQ(f.Member("StartLevel")->Text, "2");
    EXPECT_EQ(f.Member("MaxResult")->Text, "0");
    // Putting the files in place is no write of the game's.
    EXPECT_TRUE(first.Member("files")->Members.empty());

    std::string refusal;
    try {
        play(recording + "items 0000000000000000\n");
    } catch (const EReplayError& e) {
        refusal = e.what();
    }
    std::filesystem::current_path(cwd);
    EXPECT_NE(refusal.find("line 6: the recording was made with other pictures"), std::string::npos)
        << refusal;
    EXPECT_EQ(Dir.Read("System/Result/MaxResult.txt"), "777\r\n");
}

TEST_F(ReplayGame, ImageItemMasksFollowTheTransparentColour) {
    THeadlessGame game(Dir.Path(), BuiltGameDir());
    game.Start();
    std::vector<std::string> lines;
    WriteImageItems(game.Game(), [&](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    TDXImageList* lists[] = {&game.Game().DXImageList, &game.Game().DXBonusImage,
                             &game.Game().DXBorderImage, &game.Game().DXLogoImage,
                             &game.Game().DXBossImageList};
    size_t at = 0;
    for (TDXImageList* list : lists) {
        for (int i = 0; i < list->Count(); ++i, ++at) {
            ASSERT_LT(at, lines.size());
            TPictureCollectionItem& item = list->Item(i);
            TJsonValue json = Json(lines[at]);
            EXPECT_EQ(json.Member("list")->Text, list->Name);
            EXPECT_EQ(json.Member("name")->Text, item.Name);
            EXPECT_EQ(json.Member("frames")->Real, item.PatternCount());
            const TJsonValue& mask = *json.Member("mask");
            ASSERT_EQ(int(mask.Items.size()), item.Picture.Height) << item.Name;
            const TJsonValue& key = *json.Member("key");
            EXPECT_EQ(key.Kind == TJsonValue::Null, !item.Transparent) << item.Name;
            for (int y = 0; y < item.Picture.Height; ++y) {
                const std::string& row = mask.Items[size_t(y)].Text;
                ASSERT_EQ(int(row.size()), item.Picture.Width) << item.Name;
                for (int x = 0; x < item.Picture.Width; ++x) {
                    bool clear = item.Transparent && item.Picture.At(x, y) == item.TransparentColor;
                    ASSERT_EQ(row[size_t(x)], clear ? '.' : '#')
                        << item.Name << " " << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(at, lines.size());
}

} // namespace
