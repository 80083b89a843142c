// The level editor without its screen: the level being edited and its draft, the cell cursor and
// the palette, the questions asked before anything is lost, saving, the level checker's warnings,
// the layout of the blocks by the game's own rules, and the proof. Every action a key or the
// mouse takes in the editor is a call here, so all of it can be tested headless.
#pragma once

#include "editor/LevelFiles.h"
#include "editor/MapDraft.h"
#include "editor/ProofRunner.h"
#include "harness/LevelCheck.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TFileSystem;
struct TGameFolders;

// How a message on the status line reads.
enum class TTone { Info, Good, Warning, Refusal, Error };

struct TStatus {
    std::string Text;
    TTone Tone = TTone::Info;
};

// A block where the game places it.
struct TPlacedBlock {
    int Row = 0, Column = 0, Kind = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool TooLow = false; // the level checker finds it too close to the paddle
};

struct TMapLayout {
    std::vector<TPlacedBlock> Blocks;
    double ServeY = 0; // where the balls are served, as the game works it out
    bool ServeTooLow = false;
};

// A question the editor waits on before it goes on.
enum class TQuestionKind {
    None,
    Unsaved,   // save, discard or go back (before another level, or quitting)
    Revert,    // yes or no: take the player's copy away
    Overwrite, // yes or no: save over a file that could not be read
};
enum class TAnswer { Save, Discard, Yes, No, Back };

class TEditorSession {
public:
    // files is the game's file layer pointed at the folders; sizes are the block pictures'.
    TEditorSession(TFileSystem& files, const TGameFolders& folders, const TBlockSizes& sizes,
                   int level);
    TEditorSession(const TEditorSession&) = delete;
    TEditorSession& operator=(const TEditorSession&) = delete;

    // The level being edited, its map and whose file that is.
    int Level() const { return FLevel; }
    const TMapDraft& Draft() const { return FDraft; }
    const TMapGrid& Grid() const { return FDraft.Grid(); }
    TMapOrigin Origin() const { return FOrigin; }
    const TLevelFiles& Files() const { return FFiles; }
    // The latest message, and setting one.
    const TStatus& Status() const { return FStatus; }
    void Say(const std::string& text, TTone tone = TTone::Info);

    // The blocks where the game lays them out, the serve height, the level checker's warnings
    // and the score the blocks hold; all of the map as it is now.
    const TMapLayout& Layout();
    const std::vector<std::string>& Warnings();
    int ScoreAvailable() const;

    // Where a cell lies on the field (by the size of a plain block, as the game places one), and
    // the cell at a point of the field, if any.
    struct TCellBox {
        int X = 0, Y = 0, Width = 0, Height = 0;
    };
    TCellBox CellBox(int row, int column) const;
    bool CellAt(int x, int y, int& row, int& column) const;

    // The cell cursor (row 1 to 20, column 0 to 9) and the kind the palette has selected.
    int CursorRow() const { return FCursorRow; }
    int CursorColumn() const { return FCursorColumn; }
    int Selected() const { return FSelected; }
    void MoveCursor(int rows, int columns);
    void PlaceCursor(int row, int column);
    void Select(int kind);
    // A key's paint at the cursor: kind 1 to 9 (which the palette then selects), 0 erases.
    void PaintAtCursor(int kind);
    // A mouse stroke: the cell pressed, every cell the pointer passes over while held (the run
    // between two of them too), and the release. The whole stroke is one step to undo.
    void StrokeBegin(int row, int column, int kind);
    void StrokeTo(int row, int column);
    void StrokeEnd();
    bool InStroke() const { return FDraft.InStroke(); }
    // The row count one up or down.
    void ChangeRows(int by);
    // An empty map of as many rows, in one step.
    void NewMap();
    void Undo();
    void Redo();

    // Moving away and saving. Each asks first where something would be lost; Question says
    // what is being asked, Answer answers it.
    void RequestLevel(int level);
    void RequestQuit();
    void RequestSave();
    void RequestRevert();
    TQuestionKind Question() const { return FQuestion; }
    const std::string& QuestionText() const { return FQuestionText; }
    void Answer(TAnswer answer);
    // True once the editor may end.
    bool Quitting() const { return FQuitting; }

    // The proof: P starts it, or stops one that runs. PollProof takes the result of a proof
    // that has ended; the editor calls it as it goes.
    void Prove(int64_t budget = ProofTickBudget);
    void PollProof();
    void StopProof();
    bool Proving() const { return FProof.Busy(); }
    TProofProgress ProofProgress() const { return FProof.Progress(); }
    // The last proof's result, and whether it is of the map as it is now.
    const std::optional<TProof>& LastProof() const { return FLastProof; }
    bool ProofOfThisMap() const;

    // The map's text as the game reads it, for Play it now; and what that play came to.
    std::string Text() const { return MapText(Grid()); }
    void Played(const std::string& outcome, TTone tone);

    // The levels of the game's cycle (with the one being edited), for the level browser.
    std::vector<int> BrowserLevels();
    TLoadedMap Peek(int level) { return FFiles.Load(level); }

private:
    TLevelFiles FFiles;
    std::string FPictureDir;
    TBlockSizes FSizes;
    int FLevel = 1;
    TMapDraft FDraft;
    TMapOrigin FOrigin = TMapOrigin::None;
    bool FSaveReplacesUnreadable = false;
    TStatus FStatus;
    int FCursorRow = 1, FCursorColumn = 0, FSelected = 1;
    int FStrokeKind = 0, FStrokeRow = 0, FStrokeColumn = 0;

    // The layout and warnings, worked out again when the map changes.
    uint64_t FLaidOut = 0, FChecked = 0;
    TMapLayout FLayout;
    std::vector<std::string> FWarnings;

    TQuestionKind FQuestion = TQuestionKind::None;
    std::string FQuestionText;
    std::function<void()> FThen; // what the question was holding up
    bool FQuitting = false;

    TProofRunner FProof;
    std::optional<TProof> FLastProof;
    int FProofLevel = 0;
    uint64_t FProofState = 0;

    void Open(int level);
    void Ask(TQuestionKind kind, const std::string& text, std::function<void()> then);
    // Goes on with then, asking first to save a changed map.
    void UnlessUnsaved(const std::string& doing, std::function<void()> then);
    // Saves; then runs when the save went through (asking before replacing an unreadable file).
    void Save(std::function<void()> then);
    void SaveNow(const std::function<void()>& then);
    void Report(const TEditResult& result, const std::string& done = std::string());
    void PaintCell(int row, int column, int kind);
};
