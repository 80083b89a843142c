// The pixels of a window that the present writes into, and their sending to the screen.
//
// On X11 they are an image of the program's own in memory it shares with the X server
// (MIT-SHM), sent rectangle by rectangle without waiting for the server: the server reports
// when it has read the image, and the program waits only when it would write into an image
// the server may still be reading, which at 60 frames a second it has long finished. SDL's own
// window surface waits for the server after every update instead, a round trip each frame.
// Where the image cannot be set up (another video driver, a server without the extension or on
// another machine, a window of pixels the copy does not write) they are SDL's window surface,
// sent by SDL.
#pragma once

#include "engine/sdl/FrameCopy.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

// A window's pixels, ready to be written.
struct TWindowImage {
    uint8_t* Pixels = nullptr;
    int Pitch = 0; // bytes from one row to the next
    int Width = 0, Height = 0;
    int BytesPerPixel = 4; // 4: X8R8G8B8, 2: R5G6B5
    // Nothing written before is there (a new image, a new size): all of it must be written.
    bool Fresh = false;
};

class TWindowPixels {
public:
    TWindowPixels();
    ~TWindowPixels();
    TWindowPixels(const TWindowPixels&) = delete;
    TWindowPixels& operator=(const TWindowPixels&) = delete;

    // Writes into this window from now on; null lets go of the last one, which must happen
    // before that window is destroyed.
    void Attach(SDL_Window* window);
    // The window's pixels at its size now; false when it has none the copy can write. Every
    // Begin that gave pixels is followed by one Send or SendAll.
    bool Begin(TWindowImage& image);
    // Sends what was written since Begin: these rectangles of the window, or all of it.
    void Send(const std::vector<FrameCopy::TRect>& rects);
    void SendAll();
    // True while the pixels are the program's own shared image rather than SDL's surface.
    bool OwnImage() const;

private:
    struct TShared; // the image shared with the X server
    void Release();
    bool BeginSurface(TWindowImage& image);
    // Done writing SDL's surface; false when none was begun.
    bool EndSurface();
    SDL_Window* FWindow = nullptr;
    std::unique_ptr<TShared> FShared;
    bool FSharedRefused = false;     // the shared image cannot be had for this window
    SDL_Surface* FSurface = nullptr; // SDL's, between Begin and Send
    SDL_Surface* FLastSurface = nullptr;
    int FLastWidth = 0, FLastHeight = 0;
    std::vector<SDL_Rect> FRects;
};
