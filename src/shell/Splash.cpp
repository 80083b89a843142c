// The splash window.
#include "shell/Splash.h"

#include "art/Art.h"
#include "engine/Platform.h"

TSplashForm::TSplashForm(TPlatform& platform) : FPlatform(platform) {
    FPlatform.ShowSplash(Art::SplashPicture(), 338, 259);
}

TSplashForm::~TSplashForm() {
    FPlatform.HideSplash();
}
