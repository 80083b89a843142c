// The game window: every component and every field of the game's state, and the handlers that
// run the game. Every sprite and the options dialog reach the state through GameForm.
#pragma once

#include "engine/Draw.h"
#include "engine/ImageList.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "engine/SpriteEngine.h"
#include "engine/Timer.h"
#include "game/Frame.h"
#include "game/GameObserver.h"

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

class TBall;
class TBlock;
class TPlayer;
class TPicNo;

// The fields of play that every game starts from. Their values here are the start values:
// LoadGameData puts them all back to these (the settings and the best score are read from files).
struct TPlayState {
    // A new game's ships, and the gun and life energy of a full bar.
    static constexpr int32_t FullLives = 5;
    static constexpr int32_t FullEnergy = 1000;

    bool BallInPlay = false;
    bool PlayerReady = false;
    bool BossAlive = false;
    bool SoundOn = true;
    bool Playing = false;
    bool GameOverShown = false;
    bool LogoLeaving = false;
    bool HelpShown = false;
    int32_t Score = 0;
    int32_t DropKind = 0;
    int32_t BrokenCount = 0;
    int32_t BlockCount = 0;
    int32_t GameSpeed = 15;
    int32_t PaddleMode = 1;
    int32_t GunEnergy = FullEnergy;
    int32_t LifeEnergy = FullEnergy;
    int32_t Lives = FullLives;
    int16_t GunType = 4;
    double ServeY = 0;
    int32_t BallMode = 1;
    int32_t BallCount = 1;
    double BombX = 0, BombY = 0;
    double DropX = 0, DropY = 0;
};

class TGameForm : public TPlayState {
public:
    explicit TGameForm(TPlatform& platform);
    ~TGameForm();
    TGameForm(const TGameForm&) = delete;
    TGameForm& operator=(const TGameForm&) = delete;

    TPlatform& Platform;

    // Components, in their declared order.
    TDXImageList DXImageList{"DXImageList"};
    TSpriteEngine DXSpriteEngine;
    TDXTimer DXTimer;
    TDXSound DXSound;
    TDXInput DXInput;
    TDXWaveList DXWaveList;
    TDXImageList DXBonusImage{"DXBonusImage"};
    TDXDraw DXDraw;
    TDXImageList DXBorderImage{"DXBorderImage"};
    TDXWaveList DXGunWave;
    TDXImageList DXLogoImage{"DXLogoImage"};
    TDXImageList DXBossImageList{"DXBossImageList"};

    // The game state besides the fields of play (TPlayState): the sprites, the settings and
    // the best score.
    std::array<TSpriteRef<TBall>, 2> Balls;           // slots 1 .. BallCount
    std::array<TSpriteRef<TImageSprite>, 106> Blocks; // 1..100 blocks, 101..105 ship icons
    TSpriteRef<TPlayer> Player;
    int32_t SlowSpeed = 0;
    int32_t FastSpeed = 0;
    int32_t MaxResult = 0;
    int32_t Level = 0;
    int32_t StartLevel = 0;
    int32_t EndLevel = 0;

    // The block in slot i (1..100) while it is alive, the ship icon i (1..5).
    TBlock* BlockAt(int slot) const;
    TPicNo* Ships(int i) const;

    // Window and display events (Game.cpp).
    void FormCreate();
    void DXDrawInitialize();
    void DXDrawFinalize();
    // Keys, lives and the end of a game (Keys.cpp).
    void FormKeyDown(int Key, bool Shift);
    void BallLost();
    void PlayerHit();
    // The end of a game, when the last life is lost or the options dialog's OK restarts it: the
    // layout goes, the game-over panel comes down and the ships are full again for the next.
    void GameOverSteps();
    // The options dialog's OK, once the settings are saved: the layout and the paddle leave at
    // once, so that nothing can hit them any more, the settings take effect and the game ends;
    // the next starts at the start level once the player dismisses the game-over panel.
    struct TSettings {
        int32_t SlowSpeed = 0;
        int32_t FastSpeed = 0;
        int32_t GameSpeed = 0;
        int32_t StartLevel = 0;
        int32_t EndLevel = 0;
    };
    void RestartWithSettings(const TSettings& settings);
    // The frame tick (FrameTick.cpp).
    void DXTimerTimer(int LagCount);
    // The tick with or without its picture: tools that only play (the level bot) skip the
    // drawing, which changes nothing of the game's state.
    void FrameTick(int LagCount, bool draw);
    // Told of the ticks, the options dialog's actions and, through the program, of everything
    // else a recording needs; null in play.
    TGameObserver* Observer = nullptr;
    // Settings and record files (Settings.cpp).
    void ReadSettings();
    void WriteRecord();
    // Replaces the level-range and speed files together (TFileSystem::ReplaceFiles); throws the
    // write's error, and then both files are as they were, unless the file system could not
    // swap the first into place and the second could not follow it.
    void WriteSettings(const std::string& startLevel, const std::string& endLevel,
                       const std::string& slowSpeed, const std::string& fastSpeed);
    // Loading (Assets.cpp).
    void LoadGameData();
    void AddBuiltInItems();
    void LoadPictures();
    // The image lists, as the game's picture loading and frame layout take them.
    TGameImageLists ImageLists();
    void PlaySound(TDXWaveList& list, const std::string& name);
    // Levels (Levels.cpp).
    void LoadLevel();
    void NextLevel();
    void StartPlay();
    // Playfield frame and scoreboard (Playfield.cpp).
    void CreateScoreboard();
    void BuildPlayfield();
    void ShowNumber(int row, int x, int y, const std::string& text);
    void ResetShips();
    // Game objects made by the game window (in the sprites' files).
    void CreatePlayer();
    void ServeBalls();
    void BreakBlock(TBlock& block);
    void DropBomb();
    void DropGun();
    void DropBonus();
    void SpawnBoss();
    void ShowStartLogo();
    void ShowHelp();
    void ShowGameOver();
    // Removes the standing blocks of the layout (game over, options dialog).
    void RemoveBlocks();
    // A panel's exit lays out the level unless a layout still stands (never two on the
    // field); a failing map is handed back, so the panel can finish its steps first.
    std::exception_ptr LayOutAfterPanel();
    // Removes the paddle of the current life.
    void RemovePlayer();
    // A panel that came to rest (its move handler would do nothing while `stays` holds) rests
    // in the sprite engine's sense: the move pass passes it by. WakePanels, before each move
    // pass, wakes every resting panel whose condition no longer holds, whatever changed it.
    using TPanelRest = bool (*)(const TGameForm&);
    void RestPanel(TImageSprite& panel, TPanelRest stays);
    void WakePanels();

    // Errors to report once the running tick has finished (a best score that could not be
    // saved must not stop the level change).
    std::vector<std::string> PendingErrors;
    void ReportPending();

    // The display's sizes: W and H of the game's computations, and its drawing surface.
    int W() const { return DXDraw.Width; }
    int H() const { return DXDraw.Height; }
    int SurfaceW() const { return DXDraw.SurfaceWidth(); }
    int SurfaceH() const { return DXDraw.SurfaceHeight(); }

private:
    std::vector<std::pair<TSpriteRef<TImageSprite>, TPanelRest>> FRestingPanels;
};

// The game window, the executable's folder (ending in "/") and the scoreboard's digit rows
// (rows 1 to 4, cells 0 to 9).
extern TGameForm* GameForm;
extern std::string ExeDir;
extern std::array<std::array<TSpriteRef<TPicNo>, 10>, 5> DigitRows;
