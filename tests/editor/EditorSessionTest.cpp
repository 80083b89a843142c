// The editor without its screen, on real folders laid out as an installed game's: the shipped
// maps below, the player's folder above. Saving and loading through the game's own file layer
// and reader, the player's copy over a shipped map and Revert, the questions asked before
// anything is lost, a folder that takes no file, the layout against the real game's, the
// checker's warnings, and the proof against bouncero-levelcheck --prove.
#include "editor/EditorSession.h"

#include "engine/Errors.h"
#include "engine/headless/FaultyFileSystem.h"
#include "game/Game.h"
#include "harness/HeadlessGame.h"
#include "shell/GameFolders.h"
#include "sprites/Block.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

const std::string ShippedLevel1 = "2\n..11......\n1111111111\n";

class EditorSession : public ::testing::Test {
protected:
    TTempDir Dir;
    TFaultyFileSystem Files;
    TGameFolders Folders;

    void SetUp() override {
        Folders.ExeDir = Dir.Path() + "/bin/";
        Folders.DataDir = Dir.Path() + "/data/";
        Folders.PlayerDir = Dir.Path() + "/player/";
        Folders.Installed = true;
        Dir.Write("data/System/Maps/Level1.txt", ShippedLevel1);
        Dir.Write("data/System/Maps/Level2.txt", "1\n.2........\n");
        Dir.Write("data/System/Levels/Levels.txt", "1\r\n2\r\n");
        fs::create_directories(Folders.PlayerDir + "System/Maps");
        UseGameFolders(Files, Folders);
    }
    std::unique_ptr<TEditorSession> Open(int level) {
        return std::make_unique<TEditorSession>(Files, Folders, PaintedBlockSizes(), level);
    }
    std::string PlayerMap(int level) const {
        return Dir.Read("player/System/Maps/Level" + std::to_string(level) + ".txt");
    }
    bool HasPlayerMap(int level) const {
        return fs::exists(Folders.PlayerDir + "System/Maps/Level" + std::to_string(level) + ".txt");
    }
};

// Every kind, and the first and last row the format holds: saved in the player's folder, the
// file read back by the game's reader and opened again give the same map.
TEST_F(EditorSession, SavesAndLoadsEveryKindAndTheRowLimits) {
    for (int rows : {1, MaxMapRows}) {
        SCOPED_TRACE("rows " + std::to_string(rows));
        const int level = rows == 1 ? 5 : 6;
        auto session = Open(level);
        EXPECT_EQ(session->Origin(), TMapOrigin::None);
        for (int kind = 1; kind <= 9; ++kind)
            session->StrokeBegin(rows, kind - 1, kind), session->StrokeEnd();
        session->ChangeRows(0);
        ASSERT_EQ(session->Grid().Rows, rows);
        const TMapGrid painted = session->Grid();
        session->RequestSave();
        EXPECT_EQ(session->Status().Tone, TTone::Good) << session->Status().Text;
        EXPECT_FALSE(session->Draft().Modified());
        EXPECT_EQ(session->Origin(), TMapOrigin::Players);

        const std::string text = PlayerMap(level);
        EXPECT_EQ(text, MapText(painted));
        const TLevelMap read = ReadLevelMap(std::vector<uint8_t>(text.begin(), text.end()), "x");
        EXPECT_FALSE(read.Error);
        EXPECT_EQ(GridOf(read), painted);
        EXPECT_EQ(Open(level)->Grid(), painted);
        // Nothing lands in the shipped folder.
        EXPECT_FALSE(fs::exists(Folders.DataDir + "System/Maps/" + LevelFileName(level)));
    }
}

TEST_F(EditorSession, ASavedShippedMapBecomesThePlayersCopyAndRevertTakesItAway) {
    auto session = Open(1);
    EXPECT_EQ(session->Origin(), TMapOrigin::Shipped);
    const TMapGrid shipped = session->Grid();
    session->PlaceCursor(1, 0);
    session->PaintAtCursor(8);
    const TMapGrid mine = session->Grid();
    session->RequestSave();
    ASSERT_EQ(session->Status().Tone, TTone::Good) << session->Status().Text;
    EXPECT_EQ(session->Origin(), TMapOrigin::Players);
    EXPECT_EQ(Dir.Read("data/System/Maps/Level1.txt"), ShippedLevel1);
    // The game now reads the player's copy.
    const std::vector<uint8_t> game = Files.ReadFile(Folders.ExeDir + "System/Maps/Level1.txt");
    EXPECT_EQ(std::string(game.begin(), game.end()), MapText(mine));

    session->RequestRevert();
    ASSERT_EQ(session->Question(), TQuestionKind::Revert);
    session->Answer(TAnswer::No);
    EXPECT_TRUE(HasPlayerMap(1));
    session->RequestRevert();
    session->Answer(TAnswer::Yes);
    EXPECT_FALSE(HasPlayerMap(1));
    EXPECT_EQ(session->Grid(), shipped);
    EXPECT_EQ(session->Origin(), TMapOrigin::Shipped);
    EXPECT_FALSE(session->Draft().Modified());
    EXPECT_EQ(Dir.Read("data/System/Maps/Level1.txt"), ShippedLevel1);
    // The player's map is a step back, to be saved again.
    session->Undo();
    EXPECT_EQ(session->Grid(), mine);
    EXPECT_TRUE(session->Draft().Modified());

    // A shipped map is nothing to revert, nor is a map of the player's own with none below.
    Open(2)->RequestRevert();
    auto shippedOnly = Open(2);
    shippedOnly->RequestRevert();
    EXPECT_EQ(shippedOnly->Question(), TQuestionKind::None);
    Dir.Write("player/System/Maps/Level9.txt", "1\n1.........\n");
    auto ownOnly = Open(9);
    ownOnly->RequestRevert();
    EXPECT_EQ(ownOnly->Question(), TQuestionKind::None);
    EXPECT_EQ(ownOnly->Status().Tone, TTone::Refusal);
    EXPECT_TRUE(HasPlayerMap(9));
}

TEST_F(EditorSession, AFolderThatTakesNoFileKeepsTheMapAndALaterSaveWorks) {
    auto session = Open(1);
    session->PaintAtCursor(3);
    const TMapGrid painted = session->Grid();
    Files.Failures[TFileSystem::TStep::Create] = EACCES;
    session->RequestSave();
    EXPECT_EQ(session->Status().Tone, TTone::Error);
    EXPECT_NE(session->Status().Text.find("Cannot save Level1.txt in " + Folders.PlayerDir +
                                          "System/Maps/: " + IOErrorText(EACCES)),
              std::string::npos)
        << session->Status().Text;
    EXPECT_TRUE(session->Draft().Modified());
    EXPECT_EQ(session->Grid(), painted);
    EXPECT_FALSE(HasPlayerMap(1));

    Files.Failures.clear();
    session->RequestSave();
    EXPECT_EQ(session->Status().Tone, TTone::Good) << session->Status().Text;
    EXPECT_EQ(PlayerMap(1), MapText(painted));
}

// Unsaved changes are asked about before another level or quitting: going back keeps them,
// discarding drops them, saving saves them and goes on.
TEST_F(EditorSession, AsksBeforeUnsavedChangesAreLost) {
    auto session = Open(1);
    session->PaintAtCursor(4);
    session->RequestQuit();
    ASSERT_EQ(session->Question(), TQuestionKind::Unsaved);
    session->Answer(TAnswer::Back);
    EXPECT_FALSE(session->Quitting());
    EXPECT_TRUE(session->Draft().Modified());

    session->RequestLevel(2);
    ASSERT_EQ(session->Question(), TQuestionKind::Unsaved);
    session->Answer(TAnswer::Save);
    EXPECT_EQ(session->Level(), 2);
    EXPECT_TRUE(HasPlayerMap(1));

    session->PaintAtCursor(5);
    session->RequestQuit();
    session->Answer(TAnswer::Discard);
    EXPECT_TRUE(session->Quitting());
    EXPECT_FALSE(HasPlayerMap(2));

    // Nothing changed: nothing is asked.
    auto clean = Open(1);
    clean->RequestLevel(2);
    EXPECT_EQ(clean->Question(), TQuestionKind::None);
    EXPECT_EQ(clean->Level(), 2);
}

// A map the game stops at opens with the game's error and what could be read; it is written
// only when the player saves. A file that cannot be read is not replaced without asking.
TEST_F(EditorSession, MapsThatAreAlreadyThereWithErrors) {
    Dir.Write("data/System/Maps/Level3.txt", "3\n1.1.1.....\n22x2222222\n3333333333\n");
    auto bad = Open(3);
    EXPECT_EQ(bad->Status().Tone, TTone::Error);
    EXPECT_NE(bad->Status().Text.find("'x' is not a valid integer value"), std::string::npos)
        << bad->Status().Text;
    EXPECT_EQ(bad->Grid().BlockCount(), 5); // row 1, and row 2 up to the bad cell
    EXPECT_EQ(bad->Grid().Kind(2, 1), 2);
    bad->RequestLevel(1);
    EXPECT_EQ(bad->Level(), 1);
    EXPECT_FALSE(HasPlayerMap(3));

    Dir.Write("player/System/Maps/Level4.txt", "1\n1.........\n");
    Files.Failures[TFileSystem::TStep::Open] = EACCES;
    auto unreadable = Open(4);
    Files.Failures.clear();
    EXPECT_EQ(unreadable->Status().Tone, TTone::Error);
    EXPECT_NE(unreadable->Status().Text.find(IOErrorText(EACCES)), std::string::npos);
    unreadable->PaintAtCursor(6);
    unreadable->RequestSave();
    ASSERT_EQ(unreadable->Question(), TQuestionKind::Overwrite);
    unreadable->Answer(TAnswer::No);
    EXPECT_EQ(PlayerMap(4), "1\n1.........\n");
    unreadable->RequestSave();
    unreadable->Answer(TAnswer::Yes);
    EXPECT_EQ(PlayerMap(4), MapText(unreadable->Grid()));
}

// The blocks stand where the real game lays them out, and the balls are served where it serves
// them; the row count moves the serve height.
TEST_F(EditorSession, LaysOutTheMapAsTheGameDoes) {
    auto session = Open(6);
    for (int kind = 1; kind <= 9; ++kind) {
        session->PlaceCursor(kind + (kind > 5 ? 3 : 0), kind);
        session->PaintAtCursor(kind);
    }
    session->ChangeRows(2);
    const TMapLayout layout = session->Layout();
    ASSERT_EQ(layout.Blocks.size(), 9u);

    TTempDir game;
    game.WriteSettings("3\r\n5\r\n", "6\r\n6\r\n", "0\r\n");
    game.WriteMap(6, session->Text());
    THeadlessGame run(game.Path(), BuiltGameDir());
    run.Start();
    run.Key(VK::Space);
    for (int i = 0; i < 400 && run.Game().BlockCount == 0; ++i)
        run.Tick();
    ASSERT_EQ(run.Game().BlockCount, 9);
    for (int slot = 1; slot <= 9; ++slot) {
        const TBlock* block = run.Game().BlockAt(slot);
        ASSERT_NE(block, nullptr);
        const TPlacedBlock& placed = layout.Blocks[size_t(slot - 1)];
        EXPECT_EQ(placed.Kind, block->Kind);
        EXPECT_EQ(placed.X, block->X);
        EXPECT_EQ(placed.Y, block->Y);
        EXPECT_EQ(placed.Width, block->Width);
    }
    EXPECT_EQ(layout.ServeY, run.Game().ServeY);

    const double before = layout.ServeY;
    session->ChangeRows(1);
    EXPECT_EQ(session->Layout().ServeY, before + 20);
    session->ChangeRows(-3);
    EXPECT_EQ(session->Layout().ServeY, before - 40);
    EXPECT_NE(
        session->Status().Text.find("balls served at y = " + std::to_string(int(before - 40))),
        std::string::npos);
}

TEST_F(EditorSession, ShowsTheLevelCheckersWarningsAsThePlayerPaints) {
    auto session = Open(7);
    EXPECT_NE(session->Warnings().front().find("The map holds no block"), std::string::npos);
    session->PlaceCursor(3, 2);
    session->PaintAtCursor(1);
    EXPECT_TRUE(session->Warnings().empty());
    // Row 15 lies at 75 + 22 * 15 = 405: too close to the paddle.
    session->PlaceCursor(15, 0);
    session->PaintAtCursor(2);
    ASSERT_EQ(session->Warnings().size(), 2u);
    EXPECT_EQ(session->Warnings()[0],
              "The block in row 15, column 1 reaches down to y = 425, below 400");
    EXPECT_NE(session->Warnings()[1].find("Balls are served at y = 455"), std::string::npos);
    EXPECT_TRUE(session->Layout().Blocks.back().TooLow);
    EXPECT_FALSE(session->Layout().Blocks.front().TooLow);
    EXPECT_TRUE(session->Layout().ServeTooLow);
    session->Undo();
    EXPECT_TRUE(session->Warnings().empty());
    EXPECT_EQ(session->ScoreAvailable(), 10);
}

TEST_F(EditorSession, ADragPaintsEveryCellOnItsWayAsOneStep) {
    auto session = Open(8);
    session->StrokeBegin(2, 0, 3);
    session->StrokeTo(2, 9);
    session->StrokeTo(5, 9);
    session->StrokeEnd();
    EXPECT_EQ(session->Grid().BlockCount(), 13);
    for (int column = 0; column < MapColumns; ++column)
        EXPECT_EQ(session->Grid().Kind(2, column), 3);
    EXPECT_EQ(session->Draft().UndoSteps(), 1u);
    // The right button's drag erases.
    session->StrokeBegin(2, 3, 0);
    session->StrokeTo(2, 5);
    session->StrokeEnd();
    EXPECT_EQ(session->Grid().BlockCount(), 10);
    session->Undo();
    session->Undo();
    EXPECT_EQ(session->Grid().BlockCount(), 0);
}

TEST_F(EditorSession, FindsTheCellUnderAPoint) {
    auto session = Open(1);
    int row = 0, column = 0;
    // Row 1 at y 97, column 2 at x 124; the gaps after a block belong to its cell.
    ASSERT_TRUE(session->CellAt(124, 97, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
    ASSERT_TRUE(session->CellAt(124 + 57, 97 + 21, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(session->CellAt(4, 200, row, column));
    EXPECT_FALSE(session->CellAt(300, 96, row, column));
    EXPECT_FALSE(session->CellAt(300, 75 + 22 * 21, row, column));
}

// The proof runs on a folder of the built game (its pictures and speeds), with the player's
// folder of its own.
class EditorProof : public EditorSession {
protected:
    void SetUp() override {
        Folders.ExeDir = Folders.DataDir = BuiltGameDir() + "/";
        Folders.PlayerDir = Dir.Path() + "/player/";
        fs::create_directories(Folders.PlayerDir + "System/Maps");
        UseGameFolders(Files, Folders);
    }
    // Waits for the proof under way to end; false after a minute.
    static bool Proved(TEditorSession& session) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            session.PollProof();
            if (!session.Proving())
                return session.LastProof().has_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The level checker's proof line for a file.
    static std::string CheckerProof(const std::string& path, int64_t budget) {
        const std::string command = "'" + BuiltGameDir() +
                                    "/bouncero-levelcheck' --prove --ticks " +
                                    std::to_string(budget) + " '" + path + "' 2>&1";
        std::string output;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            std::array<char, 4096> buffer{};
            size_t n;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
                output.append(buffer.data(), n);
            ::pclose(pipe);
        }
        const std::string::size_type at = output.find("  proof: ");
        if (at == std::string::npos)
            return "no proof line in: " + output;
        return output.substr(at + 9, output.find('\n', at) - at - 9);
    }
};

TEST_F(EditorProof, GivesTheFiguresOfTheLevelChecker) {
    struct TCase {
        const char* Name;
        std::vector<std::string> Rows;
        int64_t Budget;
        TProof::TOutcome Outcome;
    };
    const TCase cases[] = {
        {"finishable", {"..........", "...1..8..."}, ProofTickBudget, TProof::Finished},
        // Twenty blocks of 3 and 5 hits: far more than 400 ticks of play.
        {"unfinishable", {"5757575757", "7575757575"}, 400, TProof::NotFinished},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto session = Open(40);
        for (size_t r = 0; r < c.Rows.size(); ++r)
            for (int column = 0; column < MapColumns; ++column)
                if (c.Rows[r][size_t(column)] != '.')
                    session->StrokeBegin(int(r) + 1, column, c.Rows[r][size_t(column)] - '0'),
                        session->StrokeEnd();
        session->RequestSave();
        session->Prove(c.Budget);
        ASSERT_TRUE(session->Proving());
        ASSERT_TRUE(Proved(*session));
        EXPECT_EQ(session->LastProof()->Outcome, c.Outcome);
        EXPECT_TRUE(session->ProofOfThisMap());
        const std::string line = ProofText(*session->LastProof());
        EXPECT_EQ(session->Status().Text, "Proof: " + line);
        EXPECT_EQ(CheckerProof(session->Files().SavePath(40), c.Budget), line);
    }
}

// While the bot plays, the editor goes on: the map can be painted, the progress moves, and the
// result says that the map has changed since; P again stops a proof.
TEST_F(EditorProof, RunsBesideTheEditor) {
    auto session = Open(1);
    session->Prove();
    ASSERT_TRUE(session->Proving());
    session->PlaceCursor(8, 0);
    session->PaintAtCursor(2);
    EXPECT_EQ(session->Grid().Kind(8, 0), 2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (session->ProofProgress().Ticks == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(session->ProofProgress().Ticks, 0);
    EXPECT_EQ(session->ProofProgress().Blocks, 30);
    ASSERT_TRUE(Proved(*session));
    EXPECT_FALSE(session->ProofOfThisMap());
    EXPECT_NE(session->Status().Text.find("(the map has changed since)"), std::string::npos);

    session->Prove();
    ASSERT_TRUE(session->Proving());
    session->Prove();
    EXPECT_FALSE(session->Proving());
    EXPECT_EQ(session->Status().Text, "Proof stopped");
    // A map without blocks has nothing to prove.
    session->NewMap();
    session->Prove();
    EXPECT_FALSE(session->Proving());
    EXPECT_EQ(session->Status().Tone, TTone::Refusal);
}

} // namespace
