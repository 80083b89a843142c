// The level editor's loop: events to the screen, the proof's progress, Play it now, and a frame
// presented whenever the picture has changed.
#include "editor/Editor.h"

#include "editor/EditorScreen.h"
#include "editor/PlayNow.h"
#include "engine/Errors.h"
#include "engine/Platform.h"
#include "shell/GameFolders.h"

#include <exception>
#include <memory>

namespace {

// How often the picture is brought up to date while a proof runs, in milliseconds.
constexpr int ProofRefreshMs = 50;

// The first level of the game's cycle, or 1 when the settings cannot be read.
int StartLevel(TPlatform& platform, const TGameFolders& folders) {
    try {
        const std::vector<int> cycle = TLevelFiles(platform.Files(), folders).CycleLevels();
        return cycle.empty() ? 1 : cycle.front();
    } catch (const ERuntimeError&) {
        return 1;
    }
}

// T: the real game plays the map, a proof that runs stopped first (only one game runs at a
// time in the program).
void PlayIt(TPlatform& platform, const TGameFolders& folders, TEditorSession& session) {
    if (session.Grid().BlockCount() == 0) {
        session.Say("Nothing to play: the map holds no block", TTone::Refusal);
        return;
    }
    session.StopProof();
    const TPlayOutcome played = PlayNow(platform, folders, session.Level(), session.Text());
    session.Played(played.Text, played.Tone);
    if (played.WindowClosed)
        session.RequestQuit();
}

} // namespace

int RunEditor(TPlatform& platform, const TGameFolders& folders, int level) {
    if (level <= 0)
        level = StartLevel(platform, folders);
    std::unique_ptr<TEditorPictures> pictures;
    try {
        pictures = std::make_unique<TEditorPictures>(folders.DataDir);
    } catch (const std::exception& e) {
        platform.ShowMessageBox("Bouncero", WithFullStop(e.what()));
        return 1;
    }
    TEditorSession session(platform.Files(), folders, pictures->BlockSizes(), level);
    TEditorScreen screen(session, *pictures);
    TSurface frame(TEditorScreen::Width, TEditorScreen::Height);

    platform.OpenWindow("GameForm", TEditorScreen::Width, TEditorScreen::Height);
    platform.SetMouseCaptured(false);
    platform.SetCursorVisible(true);
    bool shown = false;
    while (!session.Quitting()) {
        session.PollProof();
        if (screen.PlayAsked) {
            screen.PlayAsked = false;
            PlayIt(platform, folders, session);
            shown = false;
            if (session.Quitting())
                break;
        }
        if (!shown || screen.Changed()) {
            screen.Draw(frame);
            platform.Present(frame, nullptr);
            shown = true;
        }
        // Everything that came meanwhile, then the picture again; while a proof runs the
        // progress bar moves on without events.
        TEvent event;
        if (!platform.WaitEvent(event, session.Proving() ? ProofRefreshMs : 500))
            continue;
        screen.HandleEvent(event);
        while (!session.Quitting() && platform.PollEvent(event))
            screen.HandleEvent(event);
    }
    session.StopProof();
    platform.CloseWindow();
    return 0;
}
