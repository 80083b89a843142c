// What the screen says beyond the game itself: that it is paused (by Alt, or because another
// window has the focus) and, for a moment, that the sound was switched. Drawn as an overlay over
// the presented frame: the game's state and back buffer never see it.
#pragma once

#include "engine/Surface.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TApplication;
class TGameForm;

class TStatusBanners {
public:
    // Puts the banners beneath every other overlay of the game's display.
    TStatusBanners(TApplication& app, TGameForm& game);

    // How long the sound banner stays, in milliseconds.
    static constexpr uint64_t SoundShownFor = 1000;
    // After F3: says whether the sound is on or off now.
    void SoundSwitched();
    // A note of the shell's own shown first when not empty (a playback's state).
    std::string Note;
    // The texts shown now, top first.
    std::vector<std::string> Texts() const;

private:
    void Paint(TSurface& frame);
    const TSurface& Picture(const std::string& text);

    TApplication& FApp;
    TGameForm& FGame;
    uint64_t FSoundUntil = 0;
    std::map<std::string, TSurface> FPictures;
};
