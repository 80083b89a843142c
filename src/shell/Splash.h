// The splash window: shown while the windows are being created, gone before the game shows.
#pragma once

class TPlatform;

class TSplashForm {
public:
    // Shows the splash picture at once, borderless and on top, at its designed place.
    explicit TSplashForm(TPlatform& platform);
    // Frees the window, which takes it off the screen.
    ~TSplashForm();
    TSplashForm(const TSplashForm&) = delete;
    TSplashForm& operator=(const TSplashForm&) = delete;

private:
    TPlatform& FPlatform;
};
