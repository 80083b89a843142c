// The panel picture files: start logo, help, game over and the information panel.
#include "art/Art.h"
#include "art/FrameParts.h"

std::vector<TArtFile> Art::PanelFiles() {
    return {
        {"Pictures/Info/StartLogo.BMP", FrameArt::StartLogo()},
        {"Pictures/Info/HelpPanel.BMP", FrameArt::HelpPanel()},
        {"Pictures/Info/GameOver.BMP", FrameArt::GameOverPanel()},
        {"Pictures/Border/InfoField/Panel001.BMP", FrameArt::InfoPanel()},
    };
}
