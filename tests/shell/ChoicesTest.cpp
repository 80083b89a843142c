// The player's choices between runs: the file's strict reading and its writing, where it is
// kept, and that it is written only when the player changes a choice.
#include "shell/Choices.h"
#include "engine/Input.h"
#include "engine/headless/FaultyFileSystem.h"
#include "harness/HeadlessGame.h"
#include "shell/GameFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The file's text

TChoices Made(bool fullScreen, int width, int height, bool soundOn) {
    TChoices choices;
    choices.FullScreen = fullScreen;
    choices.WindowWidth = width;
    choices.WindowHeight = height;
    choices.SoundOn = soundOn;
    return choices;
}

const TChoices Defaults;

TEST(ChoicesFile, ReadsEveryGoodFormLeavingTheRestAtTheDefaults) {
    const struct {
        const char* Text;
        TChoices Read;
    } cases[] = {
        {"", Defaults},
        {"# only a comment\n\n   \n", Defaults},
        {"fullscreen = no\nwindow = 1600x1200\nsound = off\n", Made(false, 1600, 1200, false)},
        // Blanks around the parts, CR LF line ends, indented comments, no last line end.
        {"  sound=off \t\r\n\t# a note\r\nfullscreen =yes", Made(true, 0, 0, false)},
        {"window = 1x16384\n", Made(true, 1, 16384, true)},
        {"sound = on\nfullscreen = yes\n", Defaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TChoices read = Made(false, 5, 5, false);
        EXPECT_EQ(ParseChoices(c.Text, read), "");
        EXPECT_EQ(read, c.Read);
    }
}

TEST(ChoicesFile, AMalformedLineIsNamedAndEveryChoiceIsTheDefault) {
    const struct {
        const char* Text;
        const char* Problem;
    } cases[] = {
        {"fullscreen = maybe\n", "line 1: fullscreen is yes or no, not 'maybe'"},
        {"sound = off\n\nfullscreen = Yes\n", "line 3: fullscreen is yes or no, not 'Yes'"},
        {"sound = 0\n", "line 1: sound is on or off, not '0'"},
        {"sound = off # quiet\n", "line 1: sound is on or off, not 'off # quiet'"},
        {"window = 1600 x 1200\n", "line 1: window is a size such as 1600x1200"},
        {"window = 0800x600\n", "line 1: window is a size"},
        {"window = 16385x600\n", "line 1: window is a size"},
        {"window = 800x\n", "line 1: window is a size"},
        {"window = -800x600\n", "line 1: window is a size"},
        {"window = 800x600x2\n", "line 1: window is a size"},
        {"window = 800X600\n", "line 1: window is a size"},
        {"# choices\nvolume = 3\n", "line 2: unknown choice 'volume'"},
        {"Sound = off\n", "line 1: unknown choice 'Sound'"},
        {"= yes\n", "line 1: unknown choice ''"},
        {"sound off\n", "line 1: 'sound off' is not a choice: a line reads name = value"},
        {"sound = off\nwindow = 9x9\nsound = on\n", "line 3: sound is given twice"},
        // Bytes that are no text show as '?', on the one line of the message.
        {"win\x01\x1b[2Jdow = 3\n", "line 1: unknown choice 'win??[2Jdow'"},
        {"window = 1\r2x3\n", "line 1: window is a size such as 1600x1200 (sides from 1 to "
                              "16384), not '1?2x3'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TChoices read = Made(false, 5, 5, false);
        const std::string problem = ParseChoices(c.Text, read);
        EXPECT_EQ(problem.rfind(c.Problem, 0), 0u) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos);
        EXPECT_EQ(read, Defaults);
    }
}

TEST(ChoicesFile, WrittenChoicesReadBackAsTheyAre) {
    for (const TChoices& choices : {Defaults, Made(false, 1600, 1200, false),
                                    Made(true, 1000, 750, true), Made(false, 0, 0, false)}) {
        const std::string text = FormatChoices(choices);
        TChoices read;
        EXPECT_EQ(ParseChoices(text, read), "") << text;
        EXPECT_EQ(read, choices) << text;
    }
    const std::string text = FormatChoices(Made(false, 1600, 1200, false));
    for (const char* line : {"\nfullscreen = no\n", "\nwindow = 1600x1200\n", "\nsound = off\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
    EXPECT_EQ(text[0], '#');
    // No size known: no window line.
    EXPECT_EQ(FormatChoices(Defaults).find("\nwindow"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Where the file is

TEST(ChoicesFile, KeptBesideAPortableGameElseInTheXdgConfigFolder) {
    TGameFolders portable;
    portable.ExeDir = portable.DataDir = "/games/bouncero/";
    TGameFolders installed;
    installed.ExeDir = "/usr/games/";
    installed.DataDir = "/usr/share/games/bouncero/";
    installed.PlayerDir = "/home/ann/.local/share/bouncero/";
    installed.Installed = true;
    const struct {
        const TGameFolders& Folders;
        const char* XdgConfigHome;
        const char* Home;
        const char* Path;
    } cases[] = {
        {portable, "/xdg", "/home/ann", "/games/bouncero/System/bouncero.conf"},
        {portable, nullptr, nullptr, "/games/bouncero/System/bouncero.conf"},
        {installed, "/xdg", "/home/ann", "/xdg/bouncero/bouncero.conf"},
        {installed, "/xdg/", nullptr, "/xdg/bouncero/bouncero.conf"},
        // XDG_CONFIG_HOME counts only when absolute.
        {installed, "xdg", "/home/ann", "/home/ann/.config/bouncero/bouncero.conf"},
        {installed, "", "/home/ann/", "/home/ann/.config/bouncero/bouncero.conf"},
        {installed, nullptr, "/home/ann", "/home/ann/.config/bouncero/bouncero.conf"},
        {installed, nullptr, "ann", ""},
        {installed, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.XdgConfigHome ? c.XdgConfigHome : "(unset)") + " " +
                     (c.Home ? c.Home : "(unset)"));
        EXPECT_EQ(ChoicesPath(c.Folders, c.XdgConfigHome, c.Home), c.Path);
    }
}

// ---------------------------------------------------------------------------------------------
// Reading and keeping the file

// The game's file system, counting the writes of the choices; DiskFull makes them fail.
class TCountingFiles : public TFaultyFileSystem {
public:
    int Writes = 0;
    void ReplaceFiles(const std::vector<TReplacement>& files) override {
        ++Writes;
        TFaultyFileSystem::ReplaceFiles(files);
    }
};

struct KeptChoices : ::testing::Test {
    TTempDir Dir;
    TCountingFiles Files;
    std::string Path;
    void SetUp() override {
        Files.FileLimit = MaxTextFileBytes;
        Path = Dir.Path() + "/config/bouncero/bouncero.conf";
    }
    void Given(const std::string& text) const { Dir.Write("config/bouncero/bouncero.conf", text); }
    std::string OnDisk() const { return Dir.Read("config/bouncero/bouncero.conf"); }
    TChoices Written() const {
        TChoices read;
        EXPECT_EQ(ParseChoices(OnDisk(), read), "") << OnDisk();
        return read;
    }
};

TEST_F(KeptChoices, ReadingGivesTheDefaultsForAMissingFileAndNamesEveryOtherTrouble) {
    TChoicesRead missing = ReadChoices(Files, Path);
    EXPECT_EQ(missing.Choices, Defaults);
    EXPECT_EQ(missing.OnDisk, Defaults);
    EXPECT_EQ(missing.Problem, "");

    Given("fullscreen = no\nwindow = 1000x750\n");
    TChoicesRead good = ReadChoices(Files, Path);
    EXPECT_EQ(good.Choices, Made(false, 1000, 750, true));
    EXPECT_EQ(good.OnDisk, good.Choices);
    EXPECT_EQ(good.Problem, "");

    const struct {
        const char* Text;
        std::string Problem;
    } bad[] = {
        {"fullscreen = no\nsound = none\n",
         Path + ": line 2: sound is on or off, not 'none'; playing with the defaults"},
        {nullptr, "cannot read " + Path + ": Invalid file name; playing with the defaults"},
        {"", "cannot read " + Path + ": File access denied; playing with the defaults"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.Problem);
        std::filesystem::remove_all(Path);
        if (!c.Text) // a folder in its place
            std::filesystem::create_directories(Path);
        else if (*c.Text)
            Given(c.Text);
        else // longer than any choices
            Given(std::string(MaxTextFileBytes + 1, '#'));
        TChoicesRead read = ReadChoices(Files, Path);
        EXPECT_EQ(read.Choices, Defaults);
        EXPECT_FALSE(read.OnDisk.has_value());
        EXPECT_EQ(read.Problem, c.Problem);
    }
    EXPECT_EQ(ReadChoices(Files, "").Problem,
              "no folder to keep your choices (F11, F3) in: set HOME or XDG_CONFIG_HOME");
    EXPECT_EQ(Files.Writes, 0);
}

TEST_F(KeptChoices, F3AndF11AreWrittenAtOnceAndTheFolderIsMade) {
    TChoiceKeeper keeper(Files, Path, ReadChoices(Files, Path), true);
    keeper.SoundSwitched(false);
    EXPECT_EQ(Files.Writes, 1);
    EXPECT_EQ(Written(), Made(true, 0, 0, false));
    keeper.WindowChanged(false, 800, 600);
    EXPECT_EQ(Files.Writes, 2);
    EXPECT_EQ(Written(), Made(false, 800, 600, false));
    keeper.SoundSwitched(true);
    keeper.WindowChanged(true, 800, 600);
    EXPECT_EQ(Files.Writes, 4);
    EXPECT_EQ(Written(), Made(true, 800, 600, true));
    keeper.Flush();
    EXPECT_EQ(Files.Writes, 4);
}

TEST_F(KeptChoices, ADragOfResizesIsWrittenOnceAtTheEndOrWithTheNextSwitch) {
    Given("fullscreen = no\nwindow = 800x600\n");
    const std::string before = OnDisk();
    {
        TChoiceKeeper keeper(Files, Path, ReadChoices(Files, Path), false);
        for (int width = 810; width <= 1000; width += 10)
            keeper.WindowChanged(false, width, width * 3 / 4);
        EXPECT_EQ(Files.Writes, 0);
        EXPECT_EQ(OnDisk(), before);
        keeper.Flush();
        EXPECT_EQ(Files.Writes, 1);
        EXPECT_EQ(Written(), Made(false, 1000, 750, true));
        keeper.WindowChanged(false, 1200, 900);
        // F11 takes the size with it.
        keeper.WindowChanged(true, 1200, 900);
        EXPECT_EQ(Files.Writes, 2);
        EXPECT_EQ(Written(), Made(true, 1200, 900, true));
        keeper.WindowChanged(false, 1200, 900);
        keeper.WindowChanged(false, 640, 480);
        EXPECT_EQ(Files.Writes, 3);
    }
    // The program's end writes the last size.
    EXPECT_EQ(Files.Writes, 4);
    EXPECT_EQ(Written(), Made(false, 640, 480, true));
}

TEST_F(KeptChoices, NothingIsWrittenWhenNothingChangesOrTheFileHoldsItAlready) {
    Given("# mine\nfullscreen = yes\nwindow = 1000x750\n");
    const std::string before = OnDisk();
    {
        // Started in a window by the command line: its mode is no choice of the player's.
        TChoiceKeeper keeper(Files, Path, ReadChoices(Files, Path), false);
        keeper.WindowChanged(false, 1000, 750);
        keeper.WindowChanged(true, 1000, 750);
        keeper.SoundSwitched(true);
        // Sizes no file could hold are not kept.
        keeper.WindowChanged(true, 0, 0);
        keeper.WindowChanged(true, MaxWindowSide + 1, 600);
        keeper.Flush();
    }
    EXPECT_EQ(Files.Writes, 0);
    EXPECT_EQ(OnDisk(), before);

    // A resize of a window the command line asked for keeps the file's full screen.
    {
        TChoiceKeeper keeper(Files, Path, ReadChoices(Files, Path), false);
        keeper.WindowChanged(false, 900, 700);
    }
    EXPECT_EQ(Files.Writes, 1);
    EXPECT_EQ(Written(), Made(true, 900, 700, true));
}

TEST_F(KeptChoices, AMalformedFileStaysAsItWasUntilAChoiceChanges) {
    Given("fullscreen = no\nvolume = 11\n");
    const std::string before = OnDisk();
    TChoicesRead read = ReadChoices(Files, Path);
    {
        TChoiceKeeper keeper(Files, Path, read, read.Choices.FullScreen);
        keeper.WindowChanged(true, 0, 0);
        keeper.Flush();
    }
    EXPECT_EQ(OnDisk(), before);
    EXPECT_EQ(Files.Writes, 0);
    {
        TChoiceKeeper keeper(Files, Path, read, read.Choices.FullScreen);
        // Back to what the defaults say, but the file says otherwise: it is written whole.
        keeper.WindowChanged(false, 800, 600);
        keeper.WindowChanged(true, 800, 600);
        EXPECT_EQ(Files.Writes, 2);
    }
    EXPECT_EQ(Written(), Made(true, 800, 600, true));
}

TEST_F(KeptChoices, AFailedWriteSaysSoOnceAndIsTriedAgain) {
    Given("sound = on\n");
    const std::string before = OnDisk();
    Files.DiskFull = true;
    TChoiceKeeper keeper(Files, Path, ReadChoices(Files, Path), true);
    ::testing::internal::CaptureStderr();
    keeper.SoundSwitched(false);
    keeper.WindowChanged(false, 800, 600);
    keeper.Flush();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "bouncero: cannot keep your choices in " + Path + ": Disk full\n");
    EXPECT_EQ(Files.Writes, 3);
    EXPECT_EQ(OnDisk(), before);

    // Room again: the next change writes every choice made.
    Files.DiskFull = false;
    keeper.WindowChanged(false, 1000, 750);
    keeper.Flush();
    EXPECT_EQ(Written(), Made(false, 1000, 750, false));
}

// ---------------------------------------------------------------------------------------------
// The program

// The sound kept is the game's once its data are loaded (which sets the sound on), and F3 is
// told to whoever keeps it.
TEST(ChoicesProgram, StartsWithTheSoundKeptAndTellsOfF3) {
    TTempDir dir;
    dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
    dir.WriteMap(1, "1\r\n1111111111\r\n");
    THeadlessGame game(dir.Path(), BuiltGameDir());
    std::vector<bool> told;
    game.Program->SoundAtStart = false;
    game.Program->OnSoundSwitched = [&](bool soundOn) { told.push_back(soundOn); };
    game.Start();
    EXPECT_FALSE(game.Game().SoundOn);
    game.Key(VK::F3);
    game.Key(VK::Space);
    game.Key(VK::F3);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(game.Game().SoundOn);
}

} // namespace
