// The yardstick for the game's start-up: a bare SDL program that opens the same full-screen
// 800 x 600 window, presents one RGB565 frame through a streaming texture, and waits. With
// --every-frame it is the yardstick for the game's CPU in play: it uploads and presents the
// frame (clear, copy, present) 60 times a second on the game's frame schedule, sleeping between.
//
//   bench_bare_window [--probe-gl] [--sound] [--like-game] [--every-frame] [WAIT_MS]
//
// Waits WAIT_MS (default 10000) or until it is asked to quit (Esc, window closed, SIGTERM).
// --probe-gl tries an accelerated renderer first and drops it for the software one when its
// OpenGL is itself a software rasteriser, as the game does on a virtual display; --sound starts
// SDL's sound and joystick parts and opens a sound device, as the game does; --like-game is
// both.
#include "engine/sdl/FramePacer.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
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

// The game's pacer on the real clock, as TFramePacer runs it: SDL_Delay for the bulk of a wait,
// then a sleep to the exact moment.
int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SleepUntilNs(int64_t when) {
    const int64_t leftMs = (when - NowNs()) / 1'000'000;
    if (leftMs > 2)
        SDL_Delay(Uint32(leftMs - 1));
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::nanoseconds(when))));
}

// Silence for the sound device.
void FillSilence(void*, Uint8* stream, int length) {
    std::memset(stream, 0, size_t(length));
}

} // namespace

int main(int argc, char** argv) {
    bool probeGl = false, sound = false, everyFrame = false;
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
    SDL_Renderer* renderer = window ? MakeRenderer(window, probeGl) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, Width, Height);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                             SDL_TEXTUREACCESS_STREAMING, Width, Height);
    SDL_ShowCursor(SDL_DISABLE);

    // One frame: bands of colour, none of it black.
    std::vector<uint16_t> frame(size_t(Width) * Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            frame[size_t(y) * Width + size_t(x)] =
                uint16_t(((x / 50 % 32) << 11) | ((y / 10 % 64) << 5) | 16);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_UpdateTexture(texture, nullptr, frame.data(), Width * int(sizeof(uint16_t)));
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);

    const Uint64 end = SDL_GetTicks64() + Uint64(waitMs > 0 ? waitMs : 0);
    bool quit = false;
    TFrameSchedule schedule(60);
    schedule.Restart(false);
    while (everyFrame && !quit && SDL_GetTicks64() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT ||
                (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
                quit = true;
        const int64_t start = NowNs();
        SDL_RenderClear(renderer);
        SDL_UpdateTexture(texture, nullptr, frame.data(), Width * int(sizeof(uint16_t)));
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        const TFrameSchedule::TStep step = schedule.AfterPresent(start, NowNs());
        if (step.WakeAt > NowNs())
            SleepUntilNs(step.WakeAt);
    }
    while (!quit && SDL_GetTicks64() < end) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 50))
            continue;
        if (event.type == SDL_QUIT ||
            (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
            quit = true;
    }

    if (audio)
        SDL_CloseAudioDevice(audio);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
