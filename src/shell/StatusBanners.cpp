// The status banners.
#include "shell/StatusBanners.h"

#include "art/Art.h"
#include "engine/Application.h"
#include "game/Game.h"
#include "replay/Replay.h"

namespace {
// Centred over the playfield, one under another, between the panels (down to y 420) and the
// paddle (from y 520).
constexpr int PlayfieldCentreX = 300;
constexpr int FirstBannerY = 430;
constexpr int BannerSpacing = 46;

// A hash of the texts: the overlay's look.
uint64_t HashOf(const std::vector<std::string>& texts) {
    uint64_t hash = DumpHashStart;
    for (const std::string& text : texts)
        hash = DumpHash(hash, text);
    return hash;
}
} // namespace

TStatusBanners::TStatusBanners(TApplication& app, TGameForm& game) : FApp(app), FGame(game) {
    TDXDraw::TOverlay overlay;
    overlay.Shown = [this] { return !Texts().empty(); };
    overlay.Paint = [this](TSurface& frame) { Paint(frame); };
    overlay.Look = [this] { return HashOf(Texts()); };
    FGame.DXDraw.Overlays.insert(FGame.DXDraw.Overlays.begin(), std::move(overlay));
}

void TStatusBanners::SoundSwitched() {
    FSoundUntil = FApp.Platform.Milliseconds() + SoundShownFor;
}

std::vector<std::string> TStatusBanners::Texts() const {
    std::vector<std::string> texts;
    if (!FGame.DXDraw.Initialized())
        return texts;
    if (!Note.empty())
        texts.push_back(Note);
    // Alt's pause needs Alt again, whatever the focus; a game in the background resumes by
    // itself when it is back in front.
    if (!FGame.DXTimer.Enabled())
        texts.push_back("Paused: press Alt");
    else if (!FApp.Active())
        texts.push_back("Paused");
    if (FSoundUntil != 0 && FApp.Platform.Milliseconds() < FSoundUntil)
        texts.push_back(FGame.SoundOn ? "Sound on" : "Sound off");
    return texts;
}

const TSurface& TStatusBanners::Picture(const std::string& text) {
    auto found = FPictures.find(text);
    if (found != FPictures.end())
        return found->second;
    const TArtImage art = Art::Banner(text);
    TSurface& surface = FPictures[text];
    surface.Assign(art.Picture, art.Transparent, art.TransparentColor);
    return surface;
}

void TStatusBanners::Paint(TSurface& frame) {
    int y = FirstBannerY;
    for (const std::string& text : Texts()) {
        const TSurface& picture = Picture(text);
        frame.Draw(picture, 0, 0, picture.Width, picture.Height,
                   PlayfieldCentreX - picture.Width / 2, y);
        y += BannerSpacing;
    }
}
