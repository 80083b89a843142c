// Play it now: the real game plays the editor's map in the editor's window, on a scratch copy of
// the player's settings, so that no best score and no setting is written. Esc, the last block
// broken or a game over comes back.
#pragma once

#include "editor/EditorSession.h"

#include <string>

class TPlatform;
struct TGameFolders;

struct TPlayOutcome {
    std::string Text;
    TTone Tone = TTone::Info;
    // The player closed the window while playing: the editor is to quit as well.
    bool WindowClosed = false;
};

TPlayOutcome PlayNow(TPlatform& platform, const TGameFolders& folders, int level,
                     const std::string& mapText);
