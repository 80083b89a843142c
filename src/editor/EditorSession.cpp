// The level editor without its screen.
#include "editor/EditorSession.h"

#include "engine/Convert.h"
#include "engine/Errors.h"
#include "shell/GameFolders.h"
#include "sprites/Block.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string LevelName(int level) {
    return "Level " + IntToStr(level);
}

// A line of the level checker as a sentence of the status panel.
std::string Warning(const std::string& line) {
    std::string text = line;
    for (const char* prefix : {"refused: ", "error: "})
        if (text.rfind(prefix, 0) == 0)
            text = text.substr(std::string(prefix).size());
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

TTone ToneOf(const TProof& proof) {
    switch (proof.Outcome) {
    case TProof::Finished:
        return TTone::Good;
    case TProof::NotFinished:
    case TProof::NoBlock:
        return TTone::Warning;
    case TProof::Stopped:
        return TTone::Info;
    case TProof::Failed:
        break;
    }
    return TTone::Error;
}

} // namespace

TEditorSession::TEditorSession(TFileSystem& files, const TGameFolders& folders,
                               const TBlockSizes& sizes, int level)
    : FFiles(files, folders), FPictureDir(folders.DataDir), FSizes(sizes) {
    Open(std::clamp(level, 1, MaxEditorLevel));
}

void TEditorSession::Say(const std::string& text, TTone tone) {
    FStatus = {text, tone};
}

void TEditorSession::Open(int level) {
    StopProof();
    FLastProof.reset();
    FLevel = level;
    const TLoadedMap loaded = FFiles.Load(level);
    FDraft.Reset(loaded.Grid);
    FOrigin = loaded.Origin;
    FSaveReplacesUnreadable = loaded.SaveReplacesUnreadable;
    const std::string name = LevelFileName(level);
    if (loaded.ReadError)
        Say(name + " cannot be read: " + *loaded.ReadError +
                (loaded.SaveReplacesUnreadable ? ". A save asks before it replaces the file" : ""),
            TTone::Error);
    else if (loaded.MapError)
        Say(name + ": " + *loaded.MapError + ". Shown as far as the game reads it", TTone::Error);
    else if (loaded.Origin == TMapOrigin::None)
        Say(LevelName(level) + " has no map yet: paint one, Ctrl+S saves it");
    else
        Say(LevelName(level) + (loaded.Origin == TMapOrigin::Shipped ? ": the shipped map"
                                : loaded.Origin == TMapOrigin::Players
                                    ? ": your own map, played in place of the shipped one"
                                    : ": the game folder's map"));
}

const TMapLayout& TEditorSession::Layout() {
    if (FLaidOut == FDraft.State())
        return FLayout;
    FLaidOut = FDraft.State();
    FLayout = TMapLayout();
    const TLevelMap map = ReadLevelMap(Bytes(Text()), LevelFileName(FLevel));
    bool placed = false;
    LayOutMap(map, FLayout.ServeY, [&](const TMapCell& cell) {
        const TBlockSize& size = FSizes[size_t(cell.Kind)];
        TPlacedBlock block{cell.Row,
                           cell.Column,
                           cell.Kind,
                           BlockLeft(cell.Column, size.Width),
                           BlockTop(cell.Row, size.Height, LevelCheck::DisplayHeight),
                           size.Width,
                           size.Height,
                           false};
        block.TooLow = LevelCheck::BlockTooLow(block.Y, block.Height);
        FLayout.Blocks.push_back(block);
        placed = true;
        return double(block.Y);
    });
    FLayout.ServeTooLow = placed && LevelCheck::ServeTooLow(FLayout.ServeY);
    return FLayout;
}

const std::vector<std::string>& TEditorSession::Warnings() {
    if (FChecked == FDraft.State())
        return FWarnings;
    FChecked = FDraft.State();
    FWarnings.clear();
    const TMapReport report = CheckMap(Bytes(Text()), LevelFileName(FLevel), FSizes);
    for (const std::string& line : report.Errors)
        FWarnings.push_back(Warning(line));
    return FWarnings;
}

int TEditorSession::ScoreAvailable() const {
    int score = 0;
    for (int row = 1; row <= MaxMapRows; ++row)
        for (int column = 0; column < MapColumns; ++column)
            score += BlockScore(Grid().Kind(row, column));
    return score;
}

TEditorSession::TCellBox TEditorSession::CellBox(int row, int column) const {
    const TBlockSize& size = FSizes[1];
    return {BlockLeft(column, size.Width), BlockTop(row, size.Height, LevelCheck::DisplayHeight),
            size.Width, size.Height};
}

bool TEditorSession::CellAt(int x, int y, int& row, int& column) const {
    // A cell takes the gaps after it, right and below, so that a drag never falls between two.
    for (int r = 1; r <= MaxMapRows; ++r)
        for (int c = 0; c < MapColumns; ++c) {
            const TCellBox box = CellBox(r, c);
            const TCellBox next = CellBox(r + 1, c + 1);
            if (x >= box.X && y >= box.Y && x < next.X && y < next.Y) {
                row = r;
                column = c;
                return true;
            }
        }
    return false;
}

void TEditorSession::MoveCursor(int rows, int columns) {
    PlaceCursor(FCursorRow + rows, FCursorColumn + columns);
}

void TEditorSession::PlaceCursor(int row, int column) {
    FCursorRow = std::clamp(row, 1, MaxMapRows);
    FCursorColumn = std::clamp(column, 0, MapColumns - 1);
}

void TEditorSession::Select(int kind) {
    if (kind >= 1 && kind <= 9)
        FSelected = kind;
}

void TEditorSession::Report(const TEditResult& result, const std::string& done) {
    if (!result.Refusal.empty())
        Say(result.Refusal, TTone::Refusal);
    else if (result.Changed && !done.empty())
        Say(done);
    else if (result.Changed && FStatus.Tone == TTone::Refusal)
        Say("");
}

void TEditorSession::PaintCell(int row, int column, int kind) {
    Report(FDraft.Paint(row, column, kind));
}

void TEditorSession::PaintAtCursor(int kind) {
    Select(kind);
    PaintCell(FCursorRow, FCursorColumn, kind);
}

void TEditorSession::StrokeBegin(int row, int column, int kind) {
    FDraft.BeginStroke();
    FStrokeKind = kind;
    FStrokeRow = row;
    FStrokeColumn = column;
    PlaceCursor(row, column);
    PaintCell(row, column, kind);
}

void TEditorSession::StrokeTo(int row, int column) {
    if (!FDraft.InStroke() || (row == FStrokeRow && column == FStrokeColumn))
        return;
    // Every cell on the way: the pointer may cross several between two of its moves.
    const int rows = row - FStrokeRow, columns = column - FStrokeColumn;
    const int steps = std::max(std::abs(rows), std::abs(columns));
    for (int i = 1; i <= steps; ++i) {
        const int r = FStrokeRow + (rows * i * 2 + (rows < 0 ? -steps : steps)) / (2 * steps);
        const int c =
            FStrokeColumn + (columns * i * 2 + (columns < 0 ? -steps : steps)) / (2 * steps);
        PaintCell(r, c, FStrokeKind);
    }
    FStrokeRow = row;
    FStrokeColumn = column;
    PlaceCursor(row, column);
}

void TEditorSession::StrokeEnd() {
    FDraft.EndStroke();
}

void TEditorSession::ChangeRows(int by) {
    const TEditResult result = FDraft.SetRows(Grid().Rows + by);
    Report(result);
    if (result.Changed)
        Say("Rows: " + IntToStr(Grid().Rows) + " of " + IntToStr(MaxMapRows) +
            ", balls served at y = " + IntToStr(int64_t(Layout().ServeY)));
}

void TEditorSession::NewMap() {
    TMapGrid empty;
    empty.Rows = std::max(Grid().Rows, 1);
    Report(FDraft.Replace(empty), "An empty map: Ctrl+Z brings the blocks back");
}

void TEditorSession::Undo() {
    if (FDraft.Undo())
        Say("Undone: " + IntToStr(int64_t(FDraft.UndoSteps())) + " more to undo");
    else
        Say("Nothing to undo", TTone::Refusal);
}

void TEditorSession::Redo() {
    if (FDraft.Redo())
        Say("Redone: " + IntToStr(int64_t(FDraft.RedoSteps())) + " more to redo");
    else
        Say("Nothing to redo", TTone::Refusal);
}

void TEditorSession::Ask(TQuestionKind kind, const std::string& text, std::function<void()> then) {
    FQuestion = kind;
    FQuestionText = text;
    FThen = std::move(then);
}

void TEditorSession::UnlessUnsaved(const std::string& doing, std::function<void()> then) {
    if (!FDraft.Modified()) {
        then();
        return;
    }
    Ask(TQuestionKind::Unsaved,
        LevelName(FLevel) + " has changes you have not saved. Save them before you " + doing + "?",
        std::move(then));
}

void TEditorSession::RequestLevel(int level) {
    if (level < 1 || level > MaxEditorLevel) {
        Say("The levels go from 1 to " + IntToStr(MaxEditorLevel), TTone::Refusal);
        return;
    }
    if (level == FLevel)
        return;
    UnlessUnsaved("go to " + LevelName(level), [this, level] { Open(level); });
}

void TEditorSession::RequestQuit() {
    UnlessUnsaved("quit", [this] {
        StopProof();
        FQuitting = true;
    });
}

void TEditorSession::RequestSave() {
    Save([] {});
}

void TEditorSession::Save(std::function<void()> then) {
    if (FSaveReplacesUnreadable)
        Ask(TQuestionKind::Overwrite,
            LevelFileName(FLevel) + " could not be read. Save over it all the same?",
            [this, then] { SaveNow(then); });
    else
        SaveNow(then);
}

void TEditorSession::SaveNow(const std::function<void()>& then) {
    const std::string problem = FFiles.Save(FLevel, Grid());
    if (!problem.empty()) {
        Say(problem, TTone::Error);
        return;
    }
    FDraft.MarkSaved();
    FOrigin = FFiles.Origin(FLevel);
    FSaveReplacesUnreadable = false;
    Say("Saved " + LevelFileName(FLevel) + " in " +
            TLevelFiles::Shown(FolderOf(FFiles.SavePath(FLevel))),
        TTone::Good);
    then();
}

void TEditorSession::RequestRevert() {
    if (FOrigin != TMapOrigin::Players) {
        Say(LevelName(FLevel) + " is no copy of yours: there is nothing to revert", TTone::Refusal);
        return;
    }
    if (!FFiles.HasShipped(FLevel)) {
        Say(LevelName(FLevel) + " has no shipped map to go back to", TTone::Refusal);
        return;
    }
    Ask(TQuestionKind::Revert,
        "Take your copy of " + LevelName(FLevel) + " away, and play the shipped map again?",
        [this] {
            const std::string problem = FFiles.Revert(FLevel);
            if (!problem.empty()) {
                Say(problem, TTone::Error);
                return;
            }
            // The player's map stays a step back in the history, to be saved again at will.
            const TLoadedMap shipped = FFiles.Load(FLevel);
            FDraft.Replace(shipped.Grid);
            FDraft.MarkSaved();
            FOrigin = shipped.Origin;
            FSaveReplacesUnreadable = shipped.SaveReplacesUnreadable;
            Say(LevelName(FLevel) + " is the shipped map again. Ctrl+Z brings yours back",
                TTone::Good);
        });
}

void TEditorSession::Answer(TAnswer answer) {
    if (FQuestion == TQuestionKind::None)
        return;
    const TQuestionKind kind = FQuestion;
    std::function<void()> then = std::move(FThen);
    FQuestion = TQuestionKind::None;
    FThen = nullptr;
    if (kind == TQuestionKind::Unsaved) {
        if (answer == TAnswer::Save)
            Save(then);
        else if (answer == TAnswer::Discard)
            then();
        return;
    }
    if (answer == TAnswer::Yes)
        then();
}

void TEditorSession::Prove(int64_t budget) {
    if (Proving()) {
        StopProof();
        Say("Proof stopped");
        return;
    }
    if (Grid().BlockCount() == 0) {
        Say("Nothing to prove: the map holds no block", TTone::Refusal);
        return;
    }
    std::string speed;
    try {
        speed = FFiles.Speed();
    } catch (const ERuntimeError& e) {
        Say(std::string("Cannot read the ball speeds: ") + e.what(), TTone::Error);
        return;
    }
    FProofLevel = FLevel;
    FProofState = FDraft.State();
    FProof.Start(Text(), speed, FPictureDir, budget, FProofState);
    Say("Proving " + LevelName(FLevel) + ": the level bot plays it");
}

void TEditorSession::PollProof() {
    std::optional<TProof> proof = FProof.TakeResult();
    if (!proof)
        return;
    FLastProof = proof;
    Say("Proof: " + ProofText(*proof) + (ProofOfThisMap() ? "" : " (the map has changed since)"),
        ToneOf(*proof));
}

void TEditorSession::StopProof() {
    FProof.Stop();
}

bool TEditorSession::ProofOfThisMap() const {
    return FLastProof && FProofLevel == FLevel && FProofState == FDraft.State();
}

void TEditorSession::Played(const std::string& outcome, TTone tone) {
    Say(outcome, tone);
}

std::vector<int> TEditorSession::BrowserLevels() {
    std::vector<int> levels;
    try {
        levels = FFiles.CycleLevels();
    } catch (const ERuntimeError&) {
        // Without the settings the levels that have maps are still there to browse.
    }
    if (std::find(levels.begin(), levels.end(), FLevel) == levels.end())
        levels.insert(std::upper_bound(levels.begin(), levels.end(), FLevel), FLevel);
    return levels;
}
