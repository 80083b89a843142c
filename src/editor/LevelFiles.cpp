// The level maps on disk.
#include "editor/LevelFiles.h"

#include "engine/Convert.h"
#include "engine/Errors.h"
#include "engine/FileSystem.h"
#include "shell/GameFolders.h"

#include <algorithm>
#include <cstdlib>

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

TLevelFiles::TLevelFiles(TFileSystem& files, const TGameFolders& folders)
    : FFiles(files), FExeDir(folders.ExeDir) {}

std::string TLevelFiles::GamePath(int level) const {
    return FExeDir + "System/Maps/" + LevelFileName(level);
}

std::vector<std::string> TLevelFiles::RealPaths(int level) const {
    return FFiles.RealPaths(FFiles.Resolve(GamePath(level)));
}

std::string TLevelFiles::SavePath(int level) const {
    return RealPaths(level).front();
}

bool TLevelFiles::HasShipped(int level) const {
    const std::vector<std::string> paths = RealPaths(level);
    return std::any_of(paths.begin() + 1, paths.end(),
                       [&](const std::string& path) { return FFiles.Look(path).Exists; });
}

TMapOrigin TLevelFiles::Origin(int level) const {
    const std::vector<std::string> paths = RealPaths(level);
    for (size_t i = 0; i < paths.size(); ++i)
        if (FFiles.Look(paths[i]).Exists) {
            if (paths.size() == 1)
                return TMapOrigin::Own;
            return i == 0 ? TMapOrigin::Players : TMapOrigin::Shipped;
        }
    return TMapOrigin::None;
}

TLoadedMap TLevelFiles::Load(int level) {
    TLoadedMap loaded;
    loaded.Origin = Origin(level);
    if (loaded.Origin == TMapOrigin::None)
        return loaded;
    std::vector<uint8_t> bytes;
    try {
        bytes = FFiles.ReadFile(GamePath(level));
    } catch (const EInOutError& e) {
        // Gone since it was looked at: a new map after all.
        if (e.Code == ENOENT) {
            loaded.Origin = TMapOrigin::None;
            return loaded;
        }
        loaded.ReadError = e.what();
        loaded.SaveReplacesUnreadable =
            loaded.Origin == TMapOrigin::Players || loaded.Origin == TMapOrigin::Own;
        return loaded;
    }
    const TLevelMap map = ReadLevelMap(bytes, LevelFileName(level));
    loaded.Grid = GridOf(map);
    loaded.MapError = map.Error;
    return loaded;
}

std::string TLevelFiles::Save(int level, const TMapGrid& grid) {
    const std::string name = LevelFileName(level);
    const std::string text = MapText(grid);
    // The text must say what the map holds before it goes anywhere.
    const TLevelMap before = ReadLevelMap(Bytes(text), name);
    if (before.Error || !(GridOf(before) == grid))
        return "Level " + IntToStr(level) +
               " was not saved: its text does not read back as the map";
    const std::string target = SavePath(level);
    const std::string folder = FolderOf(target);
    // The player's maps folder may not be there yet; a folder that cannot be made shows in the
    // write's own error.
    try {
        FFiles.MakeFolders(folder);
    } catch (const EInOutError&) {
    }
    try {
        FFiles.WriteFileAtomic(GamePath(level), Bytes(text));
    } catch (const EInOutError& e) {
        return "Cannot save " + name + " in " + Shown(folder) + ": " + e.what();
    }
    std::vector<uint8_t> back;
    try {
        back = FFiles.ReadFile(GamePath(level));
    } catch (const EInOutError& e) {
        return name + " was written to " + Shown(folder) + " but cannot be read back: " + e.what();
    }
    const TLevelMap after = ReadLevelMap(back, name);
    if (after.Error || !(GridOf(after) == grid))
        return name + " was written to " + Shown(folder) +
               " but the game reads other blocks from it" +
               (after.Error ? ": " + *after.Error : "");
    return std::string();
}

std::string TLevelFiles::Revert(int level) {
    const std::string name = LevelFileName(level);
    if (Origin(level) != TMapOrigin::Players)
        return "Level " + IntToStr(level) + " has no copy of yours to take away";
    if (!HasShipped(level))
        return "Level " + IntToStr(level) + " has no shipped map to go back to";
    const std::string path = SavePath(level);
    try {
        FFiles.RemoveFile(path);
    } catch (const EInOutError& e) {
        return "Cannot take " + name + " away from " + Shown(FolderOf(path)) + ": " + e.what();
    }
    return std::string();
}

std::string TLevelFiles::Speed() {
    const std::vector<uint8_t> bytes = FFiles.ReadFile(FExeDir + "System/BallSpeed/Speed.txt");
    return std::string(bytes.begin(), bytes.end());
}

std::vector<int> TLevelFiles::CycleLevels() {
    TTextReader reader(FFiles.ReadFile(FExeDir + "System/Levels/Levels.txt"));
    const int32_t start = StrToInt(reader.ReadLine());
    const int32_t end = StrToInt(reader.ReadLine());
    // The game goes back to the start after the end, so a start past the end is all it plays.
    const int first = std::clamp(start, 1, MaxEditorLevel);
    const int last = std::clamp(end, first, MaxEditorLevel);
    std::vector<int> levels;
    for (int level = first; level <= last; ++level)
        levels.push_back(level);
    return levels;
}

std::string TLevelFiles::Shown(const std::string& folder) {
    const char* home = std::getenv("HOME");
    std::string prefix = home && home[0] == '/' ? std::string(home) : std::string();
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    if (!prefix.empty() && folder.compare(0, prefix.size(), prefix) == 0)
        return "~/" + folder.substr(prefix.size());
    return folder;
}
