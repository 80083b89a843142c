// The editor's screen on the headless platform: the mouse and keys reach the map as the player
// expects, the picture is the game's own frame with the game's pictures where the game puts
// them, and the editor's loop runs from the first frame to Esc.
#include "editor/EditorScreen.h"
#include "editor/Editor.h"

#include "engine/headless/HeadlessPlatform.h"
#include "game/Game.h"
#include "harness/HeadlessGame.h"
#include "shell/GameFolders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

TEvent Key(int key, TEvent::TKind kind = TEvent::KeyDown) {
    TEvent event;
    event.Kind = kind;
    event.Key = key;
    return event;
}

TEvent Mouse(TEvent::TKind kind, int x, int y, int button = 1) {
    TEvent event;
    event.Kind = kind;
    event.X = x;
    event.Y = y;
    event.Button = button;
    return event;
}

// The editor on a folder of the built game, with a player's folder of the test's own.
class EditorScreenTest : public ::testing::Test {
protected:
    TTempDir Dir;
    TFileSystem Files;
    TGameFolders Folders;
    std::unique_ptr<TEditorPictures> Pictures;
    std::unique_ptr<TEditorSession> Session;
    std::unique_ptr<TEditorScreen> Screen;

    void SetUp() override {
        Folders.ExeDir = Folders.DataDir = BuiltGameDir() + "/";
        Folders.PlayerDir = Dir.Path() + "/player/";
        fs::create_directories(Folders.PlayerDir + "System/Maps");
        UseGameFolders(Files, Folders);
        Pictures = std::make_unique<TEditorPictures>(Folders.DataDir);
        Open(40);
    }
    void Open(int level) {
        Screen.reset();
        Session = std::make_unique<TEditorSession>(Files, Folders, Pictures->BlockSizes(), level);
        Screen = std::make_unique<TEditorScreen>(*Session, *Pictures);
    }
    void Send(const TEvent& event) { Screen->HandleEvent(event); }
    void Press(int key) { Send(Key(key)); }
    void WithControl(int key, bool shift = false) {
        Send(Key(VK::Control));
        TEvent down = Key(key);
        down.Shift = shift;
        Send(down);
        Send(Key(VK::Control, TEvent::KeyUp));
    }
    // The middle of a cell.
    int X(int column) const { return Session->CellBox(1, column).X + 28; }
    int Y(int row) const { return Session->CellBox(row, 0).Y + 10; }
};

TEST_F(EditorScreenTest, TheMousePaintsErasesAndDragsAsOneStep) {
    Send(Mouse(TEvent::MouseDown, X(2), Y(3)));
    Send(Mouse(TEvent::MouseUp, X(2), Y(3)));
    EXPECT_EQ(Session->Grid().Kind(3, 2), 1);
    // The palette picks gold; a drag across the row paints a run of it.
    const TEditorScreen::TRect gold = Screen->PaletteRow(7);
    Send(Mouse(TEvent::MouseDown, gold.X + 3, gold.Y + 3));
    EXPECT_EQ(Session->Selected(), 7);
    Send(Mouse(TEvent::MouseDown, X(0), Y(5)));
    Send(Mouse(TEvent::MouseMove, X(6), Y(5)));
    Send(Mouse(TEvent::MouseMove, X(9), Y(5)));
    Send(Mouse(TEvent::MouseUp, X(9), Y(5)));
    for (int column = 0; column < MapColumns; ++column)
        EXPECT_EQ(Session->Grid().Kind(5, column), 7) << column;
    // The right button erases, the middle one picks the kind under the pointer.
    Send(Mouse(TEvent::MouseDown, X(4), Y(5), 2));
    Send(Mouse(TEvent::MouseMove, X(5), Y(5), 2));
    Send(Mouse(TEvent::MouseUp, X(5), Y(5), 2));
    EXPECT_EQ(Session->Grid().Kind(5, 4), 0);
    EXPECT_EQ(Session->Grid().Kind(5, 5), 0);
    Send(Mouse(TEvent::MouseDown, X(2), Y(3), 3));
    EXPECT_EQ(Session->Selected(), 1);
    EXPECT_EQ(Session->Draft().UndoSteps(), 3u);
    // The row buttons beside the row count.
    const TEditorScreen::TRect more = Screen->RowsButton(1);
    Send(Mouse(TEvent::MouseDown, more.X + 2, more.Y + 2));
    EXPECT_EQ(Session->Grid().Rows, 6);
}

TEST_F(EditorScreenTest, TheKeysEditAsTheHelpSays) {
    Press(VK::Down);
    Press(VK::Right);
    Press('4');
    EXPECT_EQ(Session->Grid().Kind(2, 1), 4);
    EXPECT_EQ(Session->Selected(), 4);
    Press(VK::Right);
    Press(VK::Numpad0 + 8);
    Press(VK::Right);
    Press(VK::Space);
    EXPECT_EQ(Session->Grid().Kind(2, 2), 8);
    EXPECT_EQ(Session->Grid().Kind(2, 3), 8);
    for (int key : {int(VK::Delete), int(VK::Period), int('0')}) {
        Press('9');
        Press(key);
        EXPECT_EQ(Session->Grid().Kind(2, 3), 0) << key;
    }
    Press(VK::Plus);
    EXPECT_EQ(Session->Grid().Rows, 3);
    Press(VK::Subtract);
    EXPECT_EQ(Session->Grid().Rows, 2);

    // Undo and redo need Control: a Z alone paints nothing and undoes nothing.
    const TMapGrid before = Session->Grid();
    Press('Z');
    EXPECT_EQ(Session->Grid(), before);
    WithControl('Z');
    EXPECT_EQ(Session->Grid().Rows, 3);
    WithControl('Z', true);
    EXPECT_EQ(Session->Grid().Rows, 2);
    WithControl('Z');
    WithControl('Y');
    EXPECT_EQ(Session->Grid(), before);
    WithControl('N');
    EXPECT_EQ(Session->Grid().BlockCount(), 0);
    Press('T');
    EXPECT_TRUE(Screen->PlayAsked);

    // PgDn goes to the next level; the changes are asked about first, Esc keeps them.
    Press(VK::Next);
    ASSERT_EQ(Session->Question(), TQuestionKind::Unsaved);
    Press(VK::Escape);
    EXPECT_EQ(Session->Question(), TQuestionKind::None);
    EXPECT_EQ(Session->Level(), 40);
    Press(VK::Next);
    Press('D');
    EXPECT_EQ(Session->Level(), 41);
}

TEST_F(EditorScreenTest, TheBrowserPicksALevelByKeysOrMouse) {
    Press(VK::Tab);
    ASSERT_EQ(Screen->Overlay(), TEditorScreen::TOverlay::Browser);
    // The cycle is the built game's 1 to 32, with level 40 after it.
    Press(VK::Home);
    Press(VK::Right);
    Press(VK::Down);
    Press(VK::Return);
    EXPECT_EQ(Screen->Overlay(), TEditorScreen::TOverlay::None);
    EXPECT_EQ(Session->Level(), 10);
    EXPECT_EQ(Session->Origin(), TMapOrigin::Shipped);
    Press(VK::Tab);
    const TEditorScreen::TRect tile = Screen->BrowserTile(2);
    Send(Mouse(TEvent::MouseDown, tile.X + 5, tile.Y + 5));
    EXPECT_EQ(Session->Level(), 3);
    Press(VK::F1);
    EXPECT_EQ(Screen->Overlay(), TEditorScreen::TOverlay::Help);
    Press('5');
    EXPECT_EQ(Screen->Overlay(), TEditorScreen::TOverlay::None);
    EXPECT_FALSE(Session->Draft().Modified());
}

TEST_F(EditorScreenTest, TheQuestionsButtonsAnswerThem) {
    Press('1');
    Press(VK::Escape);
    ASSERT_EQ(Session->Question(), TQuestionKind::Unsaved);
    const std::vector<TEditorScreen::TRect> buttons = Screen->QuestionButtons();
    ASSERT_EQ(buttons.size(), 3u);
    Send(Mouse(TEvent::MouseDown, buttons[2].X + 4, buttons[2].Y + 4));
    EXPECT_FALSE(Session->Quitting());
    Press(VK::Escape);
    Send(Mouse(TEvent::MouseDown, buttons[0].X + 4, buttons[0].Y + 4));
    EXPECT_TRUE(Session->Quitting());
    EXPECT_TRUE(fs::exists(Folders.PlayerDir + "System/Maps/Level40.txt"));
}

// The picture: the frame is the game's own, and the blocks are the game's pictures at the
// places of the game's layout.
TEST_F(EditorScreenTest, DrawsTheGamesFrameAndPictures) {
    TTempDir game;
    game.WriteSettings("3\r\n5\r\n", "40\r\n40\r\n", "0\r\n");
    game.WriteMap(40, "1\r\n1.........\r\n");
    THeadlessGame run(game.Path(), BuiltGameDir());
    run.Start();
    run.Tick();
    const TSurface& played = run.Platform.LastFrame;

    Press('6');
    TSurface frame;
    Screen->Draw(frame);
    EXPECT_FALSE(Screen->Changed());
    // The left wall and the bottom bar left of the status line, pixel for pixel.
    auto same = [&](int x1, int y1, int x2, int y2) {
        int differ = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                differ += frame.Row(y)[x] != played.Row(y)[x];
        return differ;
    };
    EXPECT_EQ(same(0, 0, 8, 600), 0);
    EXPECT_EQ(same(0, 564, 300, 600), 0);
    EXPECT_EQ(same(591, 100, 600, 440), 0);
    // The block painted at the cursor (row 1, column 0), and the palette's pictures.
    auto shows = [&](int kind, int x, int y) {
        const TPictureCollectionItem& item = Pictures->Block(kind);
        const TSurface& picture = item.Surface();
        int differ = 0;
        for (int py = 0; py < item.FrameHeight(); ++py)
            for (int px = 0; px < item.FrameWidth(); ++px)
                if (picture.Opaque(px, py))
                    differ += frame.Row(y + py)[x + px] != picture.Row(py)[px];
        return differ;
    };
    const TPlacedBlock& placed = Session->Layout().Blocks.front();
    EXPECT_EQ(shows(6, placed.X, placed.Y), 0);
    for (int kind = 1; kind <= 9; ++kind) {
        const TEditorScreen::TRect row = Screen->PaletteRow(kind);
        EXPECT_EQ(shows(kind, row.X + 26, row.Y + 1), 0) << kind;
    }
    Send(Mouse(TEvent::MouseMove, X(5), Y(7)));
    EXPECT_TRUE(Screen->Changed());
}

// While the bot plays on its own thread, the picture goes on being drawn: its progress bar grows
// frame by frame, and the result takes its place at the end.
TEST_F(EditorScreenTest, DrawsTheProofsProgressWhileItRuns) {
    Open(32);
    Press('P');
    ASSERT_TRUE(Session->Proving());
    TSurface frame;
    // The bar's row in the strip above the field: how much of it is lit.
    auto barLength = [&] {
        int lit = 0;
        for (int x = 85; x < 253; ++x)
            lit += frame.Row(51)[x] != frame.Row(51)[84];
        return lit;
    };
    int first = 0, last = 0, frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Session->Proving() && std::chrono::steady_clock::now() < deadline) {
        Session->PollProof();
        if (!Screen->Changed())
            continue;
        Screen->Draw(frame);
        ++frames;
        if (Session->Proving() && Session->ProofProgress().Ticks > 0) {
            last = barLength();
            first = first == 0 ? last : first;
        }
    }
    ASSERT_TRUE(Session->LastProof().has_value());
    EXPECT_EQ(Session->LastProof()->Outcome, TProof::Finished);
    EXPECT_GT(frames, 2);
    EXPECT_GT(last, first);
    EXPECT_EQ(Session->Status().Text.rfind("Proof: finished in ", 0), 0u);
}

// A platform whose player stops typing: after the scripted events the editor would wait for
// ever, so Esc and Discard are typed for it, and counted.
class TScriptedPlatform : public THeadlessPlatform {
public:
    int Forced = 0;
    bool WaitEvent(TEvent& event, int timeoutMs) override {
        if (Events.empty() && ++FIdle > 50) {
            ++Forced;
            FIdle = 0;
            Events.push_back(Key(VK::Escape));
            Events.push_back(Key('D'));
        }
        return THeadlessPlatform::WaitEvent(event, timeoutMs);
    }

private:
    int FIdle = 0;
};

TEST_F(EditorScreenTest, RunsInTheGameWindowUntilEsc) {
    TScriptedPlatform platform;
    UseGameFolders(platform.FileSystem, Folders);
    for (int key : {int('3'), int(VK::Right), int('5'), int('S')})
        platform.Events.push_back(Key(key));
    platform.Events.push_back(Key(VK::Control));
    platform.Events.push_back(Key('S'));
    platform.Events.push_back(Key(VK::Control, TEvent::KeyUp));
    platform.Events.push_back(Key(VK::Escape));
    EXPECT_EQ(RunEditor(platform, Folders, 12), 0);
    EXPECT_EQ(platform.Forced, 0);
    EXPECT_EQ(platform.WindowCaption, "GameForm");
    EXPECT_FALSE(platform.WindowOpen);
    EXPECT_TRUE(platform.CursorVisible);
    EXPECT_FALSE(platform.MouseCaptured);
    EXPECT_GT(platform.Presented, 0);
    EXPECT_EQ(platform.LastFrame.Width, 800);
    const std::string saved = Dir.Read("player/System/Maps/Level12.txt");
    const TLevelMap map = ReadLevelMap(std::vector<uint8_t>(saved.begin(), saved.end()), "x");
    EXPECT_EQ(map.Cells.size(), size_t(Session->Peek(12).Grid.BlockCount()));
    EXPECT_EQ(Session->Peek(12).Grid.Kind(1, 0), 3);
    EXPECT_EQ(Session->Peek(12).Grid.Kind(1, 1), 5);
}

} // namespace
