// The three small files the game remembers between runs: ball speeds, level range, best score.
#include "game/Game.h"

#include "engine/Convert.h"
#include "engine/FileSystem.h"

namespace {
const char* const SpeedFile = "System/BallSpeed/Speed.txt";
const char* const LevelsFile = "System/Levels/Levels.txt";
const char* const RecordFile = "System/Result/MaxResult.txt";

std::string FolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}
} // namespace

std::string ExeDir;

// Reads the settings; each line is converted and stored before the next is read, so a failure
// keeps what was read before it.
void TGameForm::ReadSettings() {
    ExeDir = FolderOf(Platform.ExecutablePath());
    TFileSystem& files = Platform.Files();

    TTextReader speed(files.ReadFile(ExeDir + SpeedFile));
    SlowSpeed = StrToInt(speed.ReadLine());
    FastSpeed = StrToInt(speed.ReadLine());

    TTextReader levels(files.ReadFile(ExeDir + LevelsFile));
    StartLevel = StrToInt(levels.ReadLine());
    EndLevel = StrToInt(levels.ReadLine());
    Level = StartLevel;

    TTextReader record(files.ReadFile(ExeDir + RecordFile));
    MaxResult = StrToInt(record.ReadLine());
}

void TGameForm::WriteRecord() {
    Platform.Files().WriteFileAtomic(ExeDir + RecordFile, CrLfLines({IntToStr(MaxResult)}));
}

// Both files change together or not at all, as nearly as two files can: a failure before the
// renames leaves both as they were, and a kill comes between the two renames only rarely.
void TGameForm::WriteSettings(const std::string& startLevel, const std::string& endLevel,
                              const std::string& slowSpeed, const std::string& fastSpeed) {
    Platform.Files().ReplaceFiles({{ExeDir + LevelsFile, CrLfLines({startLevel, endLevel})},
                                   {ExeDir + SpeedFile, CrLfLines({slowSpeed, fastSpeed})}});
}
