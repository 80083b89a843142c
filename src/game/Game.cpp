// The game window: its components, creation, and the display's initialise and finalise events.
#include "game/Game.h"

#include "engine/Application.h"
#include "game/Field.h"
#include "sprites/Block.h"
#include "sprites/PicNo.h"
#include "sprites/Player.h"

TGameForm* GameForm = nullptr;

TGameForm::TGameForm(TPlatform& platform)
    : Platform(platform), DXSound(platform), DXInput(platform), DXWaveList("DXWaveList", DXSound),
      DXDraw(platform, Field::DisplayWidth, Field::DisplayHeight), DXGunWave("DXGunWave", DXSound) {
    GameForm = this;
    DXSpriteEngine.Surface = &DXDraw.Surface;
    DXTimer.ActiveOnly = true;
    DXTimer.OnTimer = [this](int lag) { DXTimerTimer(lag); };
    DXInput.ActiveOnly = true;
    DXDraw.OnInitialize = [this] { DXDrawInitialize(); };
    DXDraw.OnFinalize = [this] { DXDrawFinalize(); };
    // The sound device opens with the window; without one the game plays on silently.
    DXSound.Initialize();
    AddBuiltInItems();
    FormCreate();
}

TGameForm::~TGameForm() {
    DXDraw.Finalize();
    DXSpriteEngine.Clear();
    DXSound.Finalize();
    if (GameForm == this)
        GameForm = nullptr;
}

void TGameForm::FormCreate() {
    Platform.SetCursorVisible(false);
}

void TGameForm::DXDrawInitialize() {
    LoadGameData();
    ShowStartLogo();
    StartPlay();
}

void TGameForm::DXDrawFinalize() {
    for (auto& row : DigitRows)
        for (auto& cell : row)
            if (TPicNo* digit = cell.Get())
                digit->MarkDead();
    DXTimer.SetEnabled(false, Platform.Milliseconds());
}

TBlock* TGameForm::BlockAt(int slot) const {
    if (slot < 1 || slot > 100)
        return nullptr;
    return static_cast<TBlock*>(Blocks[size_t(slot)].Get());
}

// A removed sprite leaves the collisions at once: it stays in the engine until the sweep, and a
// shot or ball later in the same move pass must not find it.
void TGameForm::RemoveBlocks() {
    for (int i = 1; i <= BlockCount; ++i)
        if (TBlock* block = BlockAt(i); block && !block->Dead()) {
            block->Collidable = false;
            block->MarkDead();
        }
}

std::exception_ptr TGameForm::LayOutAfterPanel() {
    if (BlockCount != 0)
        return nullptr;
    try {
        LoadLevel();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

void TGameForm::RemovePlayer() {
    if (TPlayer* paddle = Player.Get()) {
        paddle->Collidable = false;
        paddle->MarkDead();
    }
    Player.Clear();
}

void TGameForm::ReportPending() {
    if (!Application)
        return;
    std::vector<std::string> errors;
    errors.swap(PendingErrors);
    for (const std::string& e : errors)
        Application->ShowException(e);
}
