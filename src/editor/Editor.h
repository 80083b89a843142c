// The level editor as a program of its own in the game's window (bouncero --edit).
#pragma once

class TPlatform;
struct TGameFolders;

// Opens the game window on the platform, whose file system is pointed at the folders, and edits
// level (1 to MaxEditorLevel; 0 for the first level of the game's cycle) until the player quits.
// Returns the program's exit status: 0, or 1 when the game's pictures cannot be loaded (the reason
// in an error box).
int RunEditor(TPlatform& platform, const TGameFolders& folders, int level);
