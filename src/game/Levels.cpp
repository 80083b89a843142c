// Laying out a level from its map, moving on to the next level, and the start of play.
#include "game/Game.h"

#include "engine/Convert.h"
#include "engine/Errors.h"
#include "game/Field.h"
#include "game/LevelMap.h"
#include "sprites/Block.h"
#include "sprites/Player.h"

#include <exception>
#include <string>

void TGameForm::LoadLevel() {
    if (Level > EndLevel)
        Level = StartLevel;
    ShowNumber(1, W() - 176, 186, IntToStr(Level));

    const std::string name = LevelFileName(Level);
    std::vector<uint8_t> bytes = Platform.Files().ReadFile(ExeDir + "System/Maps/" + name);
    TLevelMap map = ReadLevelMap(bytes, name);

    LayOutMap(map, ServeY, [&](const TMapCell& cell) {
        BlockCount += 1;
        auto* block = new TBlock(DXSpriteEngine);
        Blocks[size_t(BlockCount)] = block;
        block->SetImage(DXImageList.Find("Block" + IntToStr(cell.Kind)));
        block->Kind = cell.Kind;
        block->Hits = BlockHits(cell.Kind);
        block->X = BlockLeft(cell.Column, block->Width);
        block->Y = BlockTop(cell.Row, block->Height, H());
        block->SetZ(Field::PlayLayer);
        block->SetStill(); // blocks never move
        return block->Y;
    });
    if (map.Error)
        throw EConvertError(*map.Error);

    if (!BossAlive) {
        SpawnBoss();
        BossAlive = true;
    }
}

void TGameForm::NextLevel() {
    Level = Wrap32(int64_t(Level) + 1);
    if (Score > MaxResult) {
        MaxResult = Score;
        // A best score that cannot be saved is reported after the tick; the level change
        // goes on, or the player would be left on an empty field.
        try {
            WriteRecord();
        } catch (const std::exception& e) {
            PendingErrors.push_back(e.what());
        }
    }
    ShowNumber(1, W() - 176, 186, IntToStr(Level));
    ShowNumber(4, W() - 176, 252, IntToStr(MaxResult));
    if (PlayerReady) {
        if (TPlayer* paddle = Player.Get()) {
            paddle->SetImage(DXImageList.Find("Player1"));
            paddle->X = Field::PaddleStartX(W(), paddle->Width);
            paddle->Y = Field::PaddleY(H());
            paddle->SetZ(Field::PanelLayer);
        }
    }
    BlockCount = 0;
    BrokenCount = 0;
    LoadLevel();
}

void TGameForm::StartPlay() {
    ShowNumber(1, W() - 176, 186, IntToStr(Level));
    ShowNumber(4, W() - 176, 252, IntToStr(MaxResult));
    PlayerReady = true;
    CreatePlayer();
}
