// The level maps on disk as the game finds them: a player's own map over the shipped one of the
// same number. Reads through the game's file layer and map reader, and writes with its atomic
// write into the first folder the game reads maps from (the player's own folder for an
// installed game, the program's folder for a portable one): never into the install prefix.
#pragma once

#include "editor/MapDraft.h"

#include <optional>
#include <string>
#include <vector>

class TFileSystem;
struct TGameFolders;

// Whose a level's map file is.
enum class TMapOrigin {
    None,    // no file: a new map
    Shipped, // the map shipped with the game, read below the player's folder
    Players, // the player's own copy, which the game plays
    Own,     // a portable game's only copy, beside the program
};

struct TLoadedMap {
    TMapGrid Grid;
    TMapOrigin Origin = TMapOrigin::None;
    // The game's error text for a map it would stop at: Grid holds what could be read.
    std::optional<std::string> MapError;
    // The file is there but cannot be read at all: Grid is empty.
    std::optional<std::string> ReadError;
    // That unreadable file is the one a save would replace.
    bool SaveReplacesUnreadable = false;
};

class TLevelFiles {
public:
    // files must be pointed at the folders (UseGameFolders).
    TLevelFiles(TFileSystem& files, const TGameFolders& folders);

    // The map's path as the game names it, and the real file a save writes.
    std::string GamePath(int level) const;
    std::string SavePath(int level) const;
    // Whether the game would read the level's map from below the player's own folder.
    bool HasShipped(int level) const;
    TMapOrigin Origin(int level) const;

    TLoadedMap Load(int level);
    // Writes the map, then reads the file back through the game's reader: the save counts only
    // when that gives the same blocks. Returns "" or what went wrong, for the player.
    std::string Save(int level, const TMapGrid& grid);
    // Takes the player's own copy away, so that the game plays the shipped map again. Returns
    // "" or what went wrong.
    std::string Revert(int level);

    // The settings the game reads: the text of Speed.txt, and the level cycle of Levels.txt.
    // Throw the game's error when the file cannot be read.
    std::string Speed();
    std::vector<int> CycleLevels();

    // A folder for the player's eyes: the home folder as "~".
    static std::string Shown(const std::string& folder);

private:
    TFileSystem& FFiles;
    std::string FExeDir;
    // The real paths of a level's map in the order the game tries them.
    std::vector<std::string> RealPaths(int level) const;
};

// The highest level the editor opens: the options dialog's level range ends there too.
constexpr int MaxEditorLevel = 1000;
