// Where the game's files are on this machine. A portable game (the build folder, a copied
// folder) keeps everything beside the program. An installed game reads its pictures, maps and
// first settings from the shared data folder and keeps each player's settings, best score and
// own maps under the XDG data folder, so nothing is ever written into the install prefix.
#pragma once

#include <string>

class TFileSystem;

struct TGameFolders {
    std::string ExeDir;  // the program's folder, ending in "/"
    std::string DataDir; // pictures and the shipped System folder, ending in "/"
    // The player's own folder, ending in "/"; empty when the files stay beside the program.
    std::string PlayerDir;
    bool Installed = false;
};

// The folder of a file's path, ending in "/" ("./" for a bare name).
std::string FolderOf(const std::string& path);

// The game's folder under an XDG base folder, ending in "/": xdgHome's "bouncero" when xdgHome
// is an absolute path (as $XDG_DATA_HOME), else home's fromHome/bouncero (".local/share");
// empty when neither is usable (both are the environment's, null when unset).
std::string XdgGameFolder(const char* xdgHome, const char* home, const std::string& fromHome);

// The running program's own path, as the system knows it; empty when it cannot say.
std::string ProgramPath(TFileSystem& files);

// The folders for the program at exePath, as files finds them. dataFromProgram is the
// installed data folder relative to the program's folder ("../share/bouncero"); xdgDataHome
// and home are the environment's (null when unset).
TGameFolders FindGameFolders(TFileSystem& files, const std::string& exePath,
                             const std::string& dataFromProgram, const char* xdgDataHome,
                             const char* home);

// Makes the player's folder and copies into it the shipped settings and record files it does
// not have yet (never over a player's own, never in part). Returns "" or a one-line error.
std::string PreparePlayerFolder(TFileSystem& files, const TGameFolders& folders);

// Clears what killed writes left beside the settings and record files, in the program's
// folder and the player's: their temporaries, as RemoveLeftovers of the file layer finds them.
// Returns how many went.
int RemoveLeftovers(const TGameFolders& folders);

// Points the file system at the folders: relative paths (the pictures) from the data folder,
// and the program's System folder made of the player's over the shipped one.
void UseGameFolders(TFileSystem& files, const TGameFolders& folders);
