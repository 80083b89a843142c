// The keys of the game window, and what happens when a life is lost or the game is over.
#include "game/Game.h"

#include "engine/Application.h"
#include "engine/Convert.h"
#include "options/Options.h"
#include "sprites/Ball.h"
#include "sprites/Block.h"
#include "sprites/PicNo.h"
#include "sprites/Player.h"

void TGameForm::FormKeyDown(int Key, bool Shift) {
    (void)Shift;
    if (Key == VK::Escape) {
        Application->Terminate();
    } else if (Key == VK::Space) {
        if (PaddleMode == 3 && BallMode == 2) {
            BallMode = 1;
            if (BallInPlay) {
                if (TBall* ball = Balls[1].Get()) {
                    ball->DX = Negate32(ball->DX);
                    ball->DY = Negate32(SlowSpeed);
                }
            }
        }
        if (!LogoLeaving) {
            LogoLeaving = true;
        } else if (GameOverShown) {
            GameOverShown = false;
        } else if (!PlayerReady) {
            PlayerReady = true;
            Playing = true;
            CreatePlayer();
        } else if (!BallInPlay) {
            ServeBalls();
            BallInPlay = true;
        }
    } else if (Key == VK::F1) {
        if (HelpShown) {
            HelpShown = false;
        } else {
            HelpShown = true;
            ShowHelp();
        }
    } else if (Key == VK::F2) {
        if (ControlForm) {
            ControlForm->LoadFields();
            ControlForm->Execute();
        }
    } else if (Key == VK::F3) {
        SoundOn = !SoundOn;
    } else if (Key == VK::Menu) {
        DXTimer.SetEnabled(!DXTimer.Enabled(), Platform.Milliseconds());
    }
}

// The ship icon of the life just lost turns empty.
static void EmptyShip(TGameForm& game) {
    if (TPicNo* ship = game.Lives >= 1 && game.Lives <= 5 ? game.Ships(game.Lives) : nullptr)
        ship->Image = &game.DXBorderImage.Find("Empty_Ship");
}

void TGameForm::BallLost() {
    if (!Playing || !PlayerReady)
        return;
    RemovePlayer();
    PlayerReady = false;
    EmptyShip(*this);
    Lives -= 1;
    Playing = false;
    if (Lives >= 1)
        return;
    GameOverSteps();
}

void TGameForm::PlayerHit() {
    RemovePlayer();
    PlayerReady = false;
    if (BallInPlay) {
        if (TBall* ball = Balls[1].Get())
            ball->MarkDead();
        BallInPlay = false;
    }
    EmptyShip(*this);
    LifeEnergy = Wrap32(int64_t(LifeEnergy) - 50);
    Lives -= 1;
    Playing = false;
    if (Lives >= 1)
        return;
    GameOverSteps();
}

void TGameForm::GameOverSteps() {
    RemoveBlocks();
    BlockCount = 0;
    BrokenCount = 0;
    GameOverShown = true;
    ShowGameOver();
    Lives = FullLives;
}

void TGameForm::RestartWithSettings(const TSettings& settings) {
    RemoveBlocks();
    RemovePlayer();
    SlowSpeed = settings.SlowSpeed;
    FastSpeed = settings.FastSpeed;
    GameSpeed = settings.GameSpeed;
    StartLevel = settings.StartLevel;
    EndLevel = settings.EndLevel;
    Level = StartLevel;
    GameOverSteps();
}
