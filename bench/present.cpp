// The present, the whole way from the back buffer to the window, on SDL's dummy video driver
// (a window surface in memory, so no display server's time is counted): the frames of a real
// game in play, presented as the game did before (16-bit streaming texture, clear, copy,
// present) and as it does now (only the changed rectangles converted by our own code into the
// window's pixels and sent), beside the floor of one memcpy of the back buffer.
#include "BenchCommon.h"
#include "engine/sdl/FrameCopy.h"
#include "game/Game.h"
#include "harness/HeadlessGame.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int FrameWidth = 800, FrameHeight = 600;
constexpr int Frames = 240;

// Frames of a real game: the start screen, the level laid out, a ball served and played with
// the paddle steered back and forth.
std::vector<TSurface> PlayedFrames() {
    TTempDir dir;
    dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
    dir.WriteMap(1, "4\r\n1111111111\r\n2222222222\r\n3333333333\r\n5555555555\r\n");
    THeadlessGame run(dir.Path(), BuiltGameDir());
    run.Start();
    if (!run.TakeBoxes().empty())
        throw std::runtime_error("the game did not start (are the pictures in " + BuiltGameDir() +
                                 "?)");
    run.Key(VK::Space);
    std::vector<TSurface> frames;
    for (int t = 0; frames.size() < size_t(Frames); ++t) {
        if (t == 120 || t == 200)
            run.Key(VK::Space);                 // the paddle, then the serve
        const int steer = (t / 40) % 2 ? 3 : 2; // right, then left (engine/Input.h)
        run.Press(steer);
        run.Release(5 - steer);
        run.Tick(16);
        if (t >= 200)
            frames.push_back(run.Platform.LastFrame);
    }
    return frames;
}

class TPresentScene {
public:
    TPresentScene() : Played(PlayedFrames()) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
        Window = SDL_CreateWindow("Present", 0, 0, FrameWidth, FrameHeight, 0);
        Renderer = Window ? SDL_CreateRenderer(Window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        Texture = Renderer ? SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_RGB565,
                                               SDL_TEXTUREACCESS_STREAMING, FrameWidth, FrameHeight)
                           : nullptr;
        if (!Texture)
            throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
        SDL_RenderSetLogicalSize(Renderer, FrameWidth, FrameHeight);
        SDL_RenderSetIntegerScale(Renderer, SDL_TRUE);
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        Shown = Played.back();
    }
    ~TPresentScene() {
        SDL_DestroyTexture(Texture);
        SDL_DestroyRenderer(Renderer);
        SDL_DestroyWindow(Window);
        SDL_Quit();
    }

    // As before: the whole frame uploaded, the window cleared, the texture drawn, presented.
    void PresentBefore(const TSurface& frame) {
        SDL_UpdateTexture(Texture, nullptr, frame.Pixels.data(), FrameWidth * 2);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
        SDL_RenderPresent(Renderer);
    }
    // As now: what changed since the last present, converted into the window and sent.
    void PresentNow(const TSurface& frame) {
        FrameCopy::ChangedRects(frame.Pixels.data(), Shown.Pixels.data(), FrameWidth, FrameHeight,
                                Changed);
        if (Changed.empty())
            return;
        SDL_Surface* surface = SDL_GetWindowSurface(Window);
        FrameCopy::TTarget target;
        target.Pixels = static_cast<uint8_t*>(surface->pixels);
        target.Pitch = surface->pitch;
        Rects.clear();
        for (const FrameCopy::TRect& r : Changed) {
            for (int y = r.Y; y < r.Y + r.H; ++y)
                std::memcpy(Shown.Row(y) + r.X, frame.Row(y) + r.X, size_t(r.W) * 2);
            FrameCopy::CopyRect(Shown.Pixels.data(), FrameWidth, r, target, Row);
            Rects.push_back({r.X, r.Y, r.W, r.H});
        }
        SDL_UpdateWindowSurfaceRects(Window, Rects.data(), int(Rects.size()));
    }
    // The window's pixels now.
    std::vector<uint32_t> Screen() const {
        SDL_Surface* surface = SDL_GetWindowSurface(Window);
        std::vector<uint32_t> pixels(size_t(FrameWidth) * FrameHeight);
        for (int y = 0; y < FrameHeight; ++y)
            std::memcpy(&pixels[size_t(y) * FrameWidth],
                        static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch,
                        FrameWidth * 4);
        return pixels;
    }
    // Presents every frame both ways and counts the window pixels that came out otherwise.
    long Differs() {
        long count = 0;
        for (const TSurface& frame : Played) {
            PresentBefore(frame);
            const std::vector<uint32_t> before = Screen();
            PresentNow(frame);
            const std::vector<uint32_t> now = Screen();
            for (size_t i = 0; i < now.size(); ++i)
                count += before[i] != now[i];
        }
        return count;
    }

    std::vector<TSurface> Played;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    TSurface Shown;
    std::vector<FrameCopy::TRect> Changed;
    std::vector<SDL_Rect> Rects;
    std::vector<uint32_t> Row;
};

std::unique_ptr<TPresentScene> GScene;
long GDiffers = -1;
double GChangedShare = 0;

TPresentScene& Scene() {
    if (!GScene) {
        GScene = std::make_unique<TPresentScene>();
        GDiffers = GScene->Differs();
        size_t changed = 0;
        for (size_t i = 1; i < GScene->Played.size(); ++i) {
            FrameCopy::ChangedRects(GScene->Played[i].Pixels.data(),
                                    GScene->Played[i - 1].Pixels.data(), FrameWidth, FrameHeight,
                                    GScene->Changed);
            for (const FrameCopy::TRect& r : GScene->Changed)
                changed += size_t(r.W) * size_t(r.H);
        }
        GChangedShare =
            double(changed) / double(GScene->Played.size() - 1) / double(FrameWidth * FrameHeight);
    }
    return *GScene;
}

template <class F> void OnFrames(benchmark::State& state, F&& present) {
    TPresentScene* scene = nullptr;
    try {
        scene = &Scene();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        for (auto _ : state) {
        }
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        present(*scene, scene->Played[i]);
        i = (i + 1) % scene->Played.size();
        benchmark::ClobberMemory();
    }
    state.counters["present_differs"] = double(GDiffers);
    state.counters["changed_share"] = GChangedShare;
}

void PresentBefore(benchmark::State& state) {
    OnFrames(state, [](TPresentScene& s, const TSurface& f) { s.PresentBefore(f); });
}
void PresentNow(benchmark::State& state) {
    OnFrames(state, [](TPresentScene& s, const TSurface& f) { s.PresentNow(f); });
}
// The same frame again (a copy, so that the comparison really reads it): nothing is sent.
void PresentUnchanged(benchmark::State& state) {
    TSurface same;
    OnFrames(state, [&](TPresentScene& s, const TSurface&) {
        if (same.Pixels != s.Shown.Pixels)
            same = s.Shown;
        s.PresentNow(same);
    });
}

} // namespace

int main(int argc, char** argv) {
    // The dummy driver's window is memory: what is measured is the program's own work.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::RegisterBenchmark("present_before", PresentBefore)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("present", PresentNow)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("present_unchanged", PresentUnchanged)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("present_memcpy", MemcpyFloor)->Unit(benchmark::kMicrosecond);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    TCollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    GScene.reset();

    PrintErrorsAndTimes(reporter);
    if (GDiffers != 0)
        std::printf("error present: the window showed %ld pixels otherwise than before\n",
                    GDiffers);
    auto ratio = [&](const char* label, const char* a, const char* b) {
        PrintRatio(reporter, label, a, b);
    };
    ratio("present/memcpy", "present", "present_memcpy");
    ratio("present_before/memcpy", "present_before", "present_memcpy");
    ratio("present_unchanged/memcpy", "present_unchanged", "present_memcpy");
    return reporter.Errors.empty() && GDiffers == 0 ? 0 : 1;
}
