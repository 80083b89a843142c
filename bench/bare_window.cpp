// The yardstick for the game's start-up: a bare SDL program that opens the same full-screen
// 800 x 600 window, presents one RGB565 frame through a streaming texture, and waits. With
// --every-frame it is the yardstick for the game's CPU in play: it uploads and presents the
// frame (clear, copy, present) 60 times a second on the game's own pacer, sleeping between.
// --fast presents every whole frame the way the game presents: the frame converted by the
// game's own code straight into the window's pixels (the platform's TWindowPixels: on X11 an
// image shared with the server), sent whole, no texture, no clear.
//
//   bench_bare_window [--probe-gl] [--sound] [--like-game] [--every-frame] [--fast] [WAIT_MS]
//
// Waits WAIT_MS (default 10000) or until it is asked to quit (Esc, window closed, SIGTERM).
// --probe-gl tries an accelerated renderer first and drops it for the software one when its
// OpenGL is itself a software rasteriser, as the game does on a virtual display; --sound starts
// SDL's sound and joystick parts and opens a sound device, as the game does; --like-game is
// both.
#include "engine/sdl/FrameCopy.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/WindowPixels.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 800, Height = 600;

// Whether the renderer draws through OpenGL that is a software rasteriser.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
        return false;
    using TGetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01) : nullptr; // GL_RENDERER
    if (!name)
        return false;
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(soft) != std::string::npos)
            return true;
    return false;
}

SDL_Renderer* MakeRenderer(SDL_Window* window, bool probeGl) {
    if (probeGl) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer && !DrawsWithSoftwareGl(renderer))
            return renderer;
        if (renderer)
            SDL_DestroyRenderer(renderer);
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The window's own pixels as the game writes them (the platform's own window pixels, as the
// game's present uses them): the frame at the largest whole multiple that fits, centred; false
// when the window's pixels are of a kind the game does not write into.
bool WindowTarget(TWindowPixels& pixels, FrameCopy::TTarget& target) {
    TWindowImage image;
    if (!pixels.Begin(image))
        return false;
    const int scale = std::min(image.Width / Width, image.Height / Height);
    if (scale < 1) {
        pixels.Send({});
        return false;
    }
    if (image.Fresh)
        std::memset(image.Pixels, 0, size_t(image.Pitch) * size_t(image.Height));
    target.Pixels = image.Pixels;
    target.Pitch = image.Pitch;
    target.BytesPerPixel = image.BytesPerPixel;
    target.Scale = scale;
    target.OriginX = (image.Width - Width * scale) / 2;
    target.OriginY = (image.Height - Height * scale) / 2;
    target.Expand = scale == 1 ? FrameCopy::TExpand::Copy : FrameCopy::TExpand::Scaled;
    return true;
}

// Silence for the sound device.
void FillSilence(void*, Uint8* stream, int length) {
    std::memset(stream, 0, size_t(length));
}

// One way of showing the frame: through a streaming texture of SDL's renderer (clear, copy,
// present), or converted by the game's own code into the window's pixels.
class TPresenter {
public:
    TPresenter(SDL_Window* window, bool probeGl, bool fast) : FFast(fast) {
        if (fast) {
            FPixels.Attach(window);
            return;
        }
        FRenderer = MakeRenderer(window, probeGl);
        if (!FRenderer)
            return;
        SDL_RenderSetLogicalSize(FRenderer, Width, Height);
        FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     Width, Height);
        SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    }
    ~TPresenter() {
        FPixels.Attach(nullptr);
        if (FTexture)
            SDL_DestroyTexture(FTexture);
        if (FRenderer)
            SDL_DestroyRenderer(FRenderer);
    }
    TPresenter(const TPresenter&) = delete;
    TPresenter& operator=(const TPresenter&) = delete;

    bool Ready() {
        if (!FFast)
            return FTexture != nullptr;
        FrameCopy::TTarget target;
        if (!WindowTarget(FPixels, target))
            return false;
        FPixels.Send({});
        return true;
    }
    void Present(const std::vector<uint16_t>& frame) {
        if (!FFast) {
            SDL_RenderClear(FRenderer);
            SDL_UpdateTexture(FTexture, nullptr, frame.data(), Width * int(sizeof(uint16_t)));
            SDL_RenderCopy(FRenderer, FTexture, nullptr, nullptr);
            SDL_RenderPresent(FRenderer);
            return;
        }
        FrameCopy::TTarget target;
        if (!WindowTarget(FPixels, target))
            return;
        FrameCopy::CopyRect(frame.data(), Width, {0, 0, Width, Height}, target, FRow);
        FPixels.SendAll();
    }

private:
    bool FFast;
    SDL_Renderer* FRenderer = nullptr;
    SDL_Texture* FTexture = nullptr;
    std::vector<uint32_t> FRow;
    TWindowPixels FPixels;
};

// True when the event asks the program to quit.
bool AsksToQuit(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

} // namespace

int main(int argc, char** argv) {
    bool probeGl = false, sound = false, everyFrame = false, fast = false;
    int waitMs = 10000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--like-game") == 0)
            probeGl = sound = true;
        else if (std::strcmp(argv[i], "--probe-gl") == 0)
            probeGl = true;
        else if (std::strcmp(argv[i], "--sound") == 0)
            sound = true;
        else if (std::strcmp(argv[i], "--every-frame") == 0)
            everyFrame = true;
        else if (std::strcmp(argv[i], "--fast") == 0)
            everyFrame = fast = true;
        else
            waitMs = std::atoi(argv[i]);
    }

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioDeviceID audio = 0;
    if (sound) {
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_AudioSpec want{}, have{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = FillSilence;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio)
            SDL_PauseAudioDevice(audio, 0);
    }

    SDL_Window* window =
        SDL_CreateWindow("BareWindow", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width,
                         Height, SDL_WINDOW_FULLSCREEN_DESKTOP);
    auto presenter = window ? std::make_unique<TPresenter>(window, probeGl, fast) : nullptr;
    if (!presenter || !presenter->Ready()) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        presenter.reset();
        SDL_Quit();
        return 1;
    }
    SDL_ShowCursor(SDL_DISABLE);

    // One frame: bands of colour, none of it black.
    std::vector<uint16_t> frame(size_t(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            frame[size_t(y) * Width + size_t(x)] =
                uint16_t(((x / 50 % 32) << 11) | ((y / 10 % 64) << 5) | 16);
    presenter->Present(frame);

    const Uint64 end = SDL_GetTicks64() + Uint64(waitMs > 0 ? waitMs : 0);
    bool quit = false;
    // The game's own pacer: one sleep to each next slot of 1/60 s.
    TFramePacer pacer(60);
    pacer.SetVsync(false);
    while (everyFrame && !quit && SDL_GetTicks64() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || AsksToQuit(event);
        pacer.PresentBegins();
        presenter->Present(frame);
        pacer.Wait();
    }
    while (!quit && SDL_GetTicks64() < end) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 50))
            quit = AsksToQuit(event);
    }

    if (audio)
        SDL_CloseAudioDevice(audio);
    presenter.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
