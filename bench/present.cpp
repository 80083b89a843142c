// The present, the whole way from the back buffer to the window, on SDL's dummy video driver
// (a window surface in memory, so no display server's time is counted): the frames of a real
// game in play, presented as the game did before (16-bit streaming texture, clear, copy,
// present) and as it does now (the frame compared only where the game said it changed, and
// only the changed rectangles converted by our own code into the window's pixels and sent),
// beside the floor of one memcpy of the back buffer; and as now in full screen on a 1920 x 1080
// screen, where the picture is 1440 x 1080, made by the sharp scale.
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

// A frame of a real game and the parts of it the game said had changed since the one before.
struct TPlayed {
    TSurface Frame;
    std::vector<FrameCopy::TRect> Changes;
};

// Frames of a real game: the start screen, the level laid out, a ball served and played with
// the paddle steered back and forth.
std::vector<TPlayed> PlayedFrames() {
    TTempDir dir;
    dir.WriteSettings("3\r\n5\r\n", "1\r\n1\r\n", "0\r\n");
    dir.WriteMap(1, "4\r\n1111111111\r\n2222222222\r\n3333333333\r\n5555555555\r\n");
    THeadlessGame run(dir.Path(), BuiltGameDir());
    run.Start();
    if (!run.TakeBoxes().empty())
        throw std::runtime_error("the game did not start (are the pictures in " + BuiltGameDir() +
                                 "?)");
    run.Key(VK::Space);
    std::vector<TPlayed> frames;
    for (int t = 0; frames.size() < size_t(Frames); ++t) {
        if (t == 120 || t == 200)
            run.Key(VK::Space);                 // the paddle, then the serve
        const int steer = (t / 40) % 2 ? 3 : 2; // right, then left (engine/Input.h)
        run.Press(steer);
        run.Release(5 - steer);
        run.Tick(16);
        if (t < 200)
            continue;
        if (!run.Platform.LastHinted)
            throw std::runtime_error("a present did not say what changed");
        TPlayed played{run.Platform.LastFrame, {}};
        for (const TBox& b : run.Platform.LastChanges)
            played.Changes.push_back({b.X1, b.Y1, b.X2 - b.X1, b.Y2 - b.Y1});
        frames.push_back(std::move(played));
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
        Wide = SDL_CreateWindow("Present at 1080", 0, 0, 1920, 1080, 0);
        if (!Wide || !SDL_GetWindowSurface(Wide))
            throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
        NarrowFit.SetFit(FrameCopy::FitInside(FrameWidth, FrameHeight, FrameWidth, FrameHeight));
        WideFit.SetFit(FrameCopy::FitInside(1920, 1080, FrameWidth, FrameHeight));
        SDL_RenderSetLogicalSize(Renderer, FrameWidth, FrameHeight);
        SDL_RenderSetIntegerScale(Renderer, SDL_TRUE);
        SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
        Shown = Played.back().Frame;
    }
    ~TPresentScene() {
        SDL_DestroyTexture(Texture);
        SDL_DestroyRenderer(Renderer);
        SDL_DestroyWindow(Window);
        SDL_DestroyWindow(Wide);
        SDL_Quit();
    }

    // As before: the whole frame uploaded, the window cleared, the texture drawn, presented.
    void PresentBefore(const TSurface& frame) {
        SDL_UpdateTexture(Texture, nullptr, frame.Pixels.data(), FrameWidth * 2);
        SDL_RenderClear(Renderer);
        SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
        SDL_RenderPresent(Renderer);
    }
    // As now: what changed since the last present, looked for where the game said it changed
    // (everywhere when it did not say), converted into the window and sent; in the 800 x 600
    // window, or full screen at 1080 lines.
    void PresentNow(const TSurface& frame, const std::vector<FrameCopy::TRect>* told,
                    bool wide = false) {
        if (told)
            FrameCopy::ChangedRectsWithin(frame.Pixels.data(), Shown.Pixels.data(), FrameWidth,
                                          FrameHeight, *told, Changed);
        else
            FrameCopy::ChangedRects(frame.Pixels.data(), Shown.Pixels.data(), FrameWidth,
                                    FrameHeight, Changed);
        if (Changed.empty())
            return;
        SDL_Window* window = wide ? Wide : Window;
        FrameCopy::TFitCopy& fit = wide ? WideFit : NarrowFit;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        FrameCopy::TTarget target;
        target.Pixels = static_cast<uint8_t*>(surface->pixels);
        target.Pitch = surface->pitch;
        target.Expand = wide ? FrameCopy::TExpand::Scaled : FrameCopy::TExpand::Copy;
        Rects.clear();
        for (const FrameCopy::TRect& r : Changed) {
            for (int y = r.Y; y < r.Y + r.H; ++y)
                std::memcpy(Shown.Row(y) + r.X, frame.Row(y) + r.X, size_t(r.W) * 2);
            const FrameCopy::TRect sent = fit.CopyOne(Shown.Pixels.data(), r, target, Row);
            Rects.push_back({sent.X, sent.Y, sent.W, sent.H});
        }
        SDL_UpdateWindowSurfaceRects(window, Rects.data(), int(Rects.size()));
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
        for (size_t i = 0; i < Played.size(); ++i) {
            const TSurface& frame = Played[i].Frame;
            PresentBefore(frame);
            const std::vector<uint32_t> before = Screen();
            PresentNow(frame, Told(i));
            const std::vector<uint32_t> now = Screen();
            for (size_t i = 0; i < now.size(); ++i)
                count += before[i] != now[i];
        }
        return count;
    }

    // What the game said of frame i: nothing for the first, which follows the last when the
    // frames go round again.
    const std::vector<FrameCopy::TRect>* Told(size_t i) const {
        return i == 0 ? nullptr : &Played[i].Changes;
    }

    std::vector<TPlayed> Played;
    SDL_Window* Window = nullptr;
    SDL_Window* Wide = nullptr;
    FrameCopy::TFitCopy NarrowFit, WideFit;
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
            FrameCopy::ChangedRects(GScene->Played[i].Frame.Pixels.data(),
                                    GScene->Played[i - 1].Frame.Pixels.data(), FrameWidth,
                                    FrameHeight, GScene->Changed);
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
        present(*scene, i);
        i = (i + 1) % scene->Played.size();
        benchmark::ClobberMemory();
    }
    state.counters["present_differs"] = double(GDiffers);
    state.counters["changed_share"] = GChangedShare;
}

void PresentBefore(benchmark::State& state) {
    OnFrames(state, [](TPresentScene& s, size_t i) { s.PresentBefore(s.Played[i].Frame); });
}
void PresentNow(benchmark::State& state) {
    OnFrames(state, [](TPresentScene& s, size_t i) { s.PresentNow(s.Played[i].Frame, s.Told(i)); });
}
void PresentFit1080(benchmark::State& state) {
    OnFrames(state,
             [](TPresentScene& s, size_t i) { s.PresentNow(s.Played[i].Frame, s.Told(i), true); });
}
// The same frame again (a copy, so that a comparison would really read it), told unchanged as
// the game tells it, or not told, as after an overlay: nothing is sent either way.
void PresentUnchanged(benchmark::State& state, bool told) {
    TSurface same;
    const std::vector<FrameCopy::TRect> nothing;
    OnFrames(state, [&](TPresentScene& s, size_t) {
        if (same.Empty()) // nothing is sent, so what was shown stays so
            same = s.Shown;
        s.PresentNow(same, told ? &nothing : nullptr);
    });
}

} // namespace

int main(int argc, char** argv) {
    // The dummy driver's window is memory: what is measured is the program's own work.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::RegisterBenchmark("present_before", PresentBefore)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("present", PresentNow)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("present_fit1080", PresentFit1080)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("present_unchanged", PresentUnchanged, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("present_unchanged_untold", PresentUnchanged, false)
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
    ratio("present_fit1080/memcpy", "present_fit1080", "present_memcpy");
    ratio("present_unchanged/memcpy", "present_unchanged", "present_memcpy");
    ratio("present_unchanged_untold/memcpy", "present_unchanged_untold", "present_memcpy");
    return reporter.Errors.empty() && GDiffers == 0 ? 0 : 1;
}
