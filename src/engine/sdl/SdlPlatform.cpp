// The SDL2 platform: the game window, full screen or not, and its pacing, events in the game's
// terms, keyboard, joystick and mouse, the sound device, message boxes and the splash window.
#include "engine/sdl/SdlPlatform.h"

#include "engine/sdl/DisplayConnection.h"
#include "engine/sdl/FrameCopy.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/KeyCodes.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlJoystick.h"
#include "engine/sdl/SdlSplash.h"
#include "engine/sdl/VideoDriver.h"
#include "engine/sdl/WindowPixels.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

constexpr int FramesPerSecond = 60;

// Mouse buttons as the game numbers them: 1 left, 2 right, 3 middle.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

// True when the video driver gives plain window surfaces of its own (X11's shared-memory
// images, the test drivers' memory). SDL 2's Wayland and KMS/DRM drivers have none: they give a
// window surface only by drawing it through an OpenGL texture, and then drawing with OpenGL
// straight away is the cheaper path, even with a software OpenGL.
bool HasOwnWindowSurfaces() {
    return !VideoDriverIs("wayland") && !VideoDriverIs("kmsdrm");
}

// True when the machine has a graphics device an accelerated renderer could drive.
bool HasGraphicsDevice() {
    if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER); driver && *driver)
        return true; // the user chose a renderer: let SDL honour it
    return ::access("/dev/dri", F_OK) == 0 || ::access("/dev/nvidia0", F_OK) == 0;
}

// True when the renderer draws through an OpenGL that is itself a software rasteriser (as on
// a virtual display or without graphics drivers): SDL's own software renderer then does the
// same job for a tenth of the processor time.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
        return false;
    constexpr unsigned GlRenderer = 0x1F01;
    using TGetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(GlRenderer) : nullptr;
    if (!name)
        return false;
    std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(soft) != std::string::npos)
            return true;
    return false;
}

// SDL's button mask as the game's: bit 0 left, bit 1 right, bit 2 middle.
uint32_t ButtonBitsOf(Uint32 mask) {
    uint32_t bits = 0;
    if (mask & SDL_BUTTON_LMASK)
        bits |= 1;
    if (mask & SDL_BUTTON_RMASK)
        bits |= 2;
    if (mask & SDL_BUTTON_MMASK)
        bits |= 4;
    return bits;
}

bool HasEnvironment(const char* name) {
    const char* value = SDL_getenv(name);
    return value && *value;
}

const char* const NoDisplay =
    "no display to open the game window on: DISPLAY and WAYLAND_DISPLAY are unset or unreachable";

// SDL itself, started before any window or message box (a box shown before SDL_Init blocks on
// X11) and stopped after everything else: video and events are required; sound and joysticks
// are welcome, but the game runs without them.
class TSdlSession {
public:
    explicit TSdlSession(const TSdlWindowOptions& options) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        // Switching to another program leaves the game's window where it is.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        NameTheProgram(options);
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        const bool chosen = asked && *asked;
        // Without a display server only the console's own display could show the game: trying
        // the others would only print their complaints.
        if (!chosen && !HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (!chosen)
                throw std::runtime_error(NoDisplay);
            throw std::runtime_error(std::string("Cannot start SDL video: ") + SDL_GetError());
        }
        // SDL may fall back on a driver whose windows nobody sees: the game would run unseen
        // until killed. Such a driver only runs when asked for by name (as tests do).
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
            !(chosen && std::strstr(asked, driver))) {
            SDL_Quit();
            throw std::runtime_error(NoDisplay);
        }
        // Plain window surfaces (the splash, the software renderer) go straight to the window
        // system rather than through OpenGL, where the window system has them.
        if (HasOwnWindowSurfaces())
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        WatchDisplayConnection();
        SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    }
    ~TSdlSession() { SDL_Quit(); }
    TSdlSession(const TSdlSession&) = delete;
    TSdlSession& operator=(const TSdlSession&) = delete;

private:
    // The name the desktop knows the program by: its sound streams and screen-saver inhibition,
    // and the window class (X11) or app id (Wayland), which docks match to the desktop entry.
    // Read when SDL's video starts; a player's own setting of them stays.
    static void NameTheProgram(const TSdlWindowOptions& options) {
        if (!options.Title.empty())
            SDL_SetHint(SDL_HINT_APP_NAME, options.Title.c_str());
        if (options.AppId.empty())
            return;
        ::setenv("SDL_VIDEO_X11_WMCLASS", options.AppId.c_str(), 0);
        ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.AppId.c_str(), 0);
    }
};

// The platform over SDL2; one per process.
class TSdlPlatform : public TPlatform {
public:
    explicit TSdlPlatform(const TSdlWindowOptions& options);
    ~TSdlPlatform() override;

    uint64_t Milliseconds() override { return SDL_GetTicks64(); }
    bool PollEvent(TEvent& event) override;
    bool WaitEvent(TEvent& event, int timeoutMs) override;

    void OpenWindow(const std::string& caption, int width, int height) override;
    void CloseWindow() override;
    void Present(const TSurface& frame, const std::vector<TBox>* changed) override;
    int TicksDue() override { return FTicksDue; }
    void SetCursorVisible(bool visible) override;
    void SetMouseCaptured(bool captured) override;

    void ShowSplash(const TPicture& picture, int x, int y) override { FSplash.Show(picture, x, y); }
    void HideSplash() override { FSplash.Hide(); }

    bool KeyHeld(int vk) override { return FKeys.Held(vk); }
    TJoystickState Joystick() override { return FJoystick.Read(); }
    TMouseState Mouse() override;

    bool OpenAudio(TMixer& mixer) override { return FAudio.Open(mixer); }
    void CloseAudio() override { FAudio.Close(); }
    void SoundStarted(const std::string& list, const std::string& item) override;

    void ShowMessageBox(const std::string& caption, const std::string& text) override;

    std::string ExecutablePath() override;
    TFileSystem& Files() override { return FFiles; }

private:
    // Turns an SDL event into the game's; false for events the game does not see.
    bool Translate(const SDL_Event& sdl, TEvent& event);
    bool TranslateWindowEvent(const SDL_WindowEvent& sdl, TEvent& event);
    bool IsGameWindow(Uint32 windowId) const {
        return FWindow && windowId == SDL_GetWindowID(FWindow);
    }
    // Vsync only where the display runs at the frame rate.
    bool DisplayRunsAtFrameRate() const;
    // The cheapest renderer that draws in the game window; null when none can.
    SDL_Renderer* CreateRenderer(Uint32 acceleratedFlags);
    // The texture the renderer draws from, of that size (kept when it has it already).
    void UseTexture(int width, int height);
    // Full screen over the window's display, or a window of the chosen size.
    void SetFullScreen(bool fullScreen);
    int DisplayIndex() const;
    // The window's size in windowed mode: the chosen multiple of the frame, or the largest
    // that fits the desktop's work area with the window's decorations. A chosen multiple that
    // does not fit is reduced to the largest that does, and said so once on standard error.
    void WindowSize(int& width, int& height);
    // The largest whole multiple of the frame whose window fits the work area.
    int LargestFittingScale() const;
    // The window manager's frame around the window, or a guess before it has one.
    void Decorations(int& top, int& left, int& bottom, int& right) const;
    // Below three quarters of the frame's size the scoreboard's labels no longer read.
    int MinimumWidth() const { return FFrameWidth * 3 / 4; }
    int MinimumHeight() const { return FFrameHeight * 3 / 4; }
    // The window manager's icon for the window.
    void SetWindowIcon(const TPicture& picture, const std::vector<uint8_t>& alpha);
    // The picture takes the largest size of its shape that fits the window: exact pixels at a
    // whole multiple, the sharp scale between them, smooth scaling down below the frame's size.
    void UpdateScaling();
    // A point of the window in frame pixels.
    void ToFramePoint(int& x, int& y) const;
    // Shows the last presented frame again (the window was uncovered or resized).
    void Redraw();
    // Shows the rectangles of FShown that changed (all of it when whole).
    void Show(bool whole);
    // Where the picture is written into the window's pixels at a whole multiple: the game's
    // changed areas (FAreas) compared with FShown, copied there and written to the window in
    // one pass, each band while its rows are in the cache. False when it cannot, having done
    // nothing.
    bool ShowWhileComparing(const TSurface& frame);
    // Through the renderer: the changed rectangles into the texture, the texture drawn.
    void ShowThroughRenderer();
    // The window's own pixels, when the picture can be written there directly: a software
    // renderer, a 32-bit XRGB window (or 16-bit RGB565 at a whole multiple), the picture no
    // smaller than the frame. On true, FPixels waits for the pixels to be sent.
    bool DirectTarget(FrameCopy::TTarget& target, TWindowImage& image);
    // The pointer is captured while the game wants it and the window has the focus.
    void ApplyMouseMode();

    TSdlSession FSession; // first in, last out: every other member needs SDL running
    TSdlWindowOptions FOptions;
    bool FFullScreen = true;
    int FFrameWidth = 0, FFrameHeight = 0;
    bool FHasFrame = false;
    bool FFocused = true;
    TFileSystem FFiles;
    SDL_Window* FWindow = nullptr;
    SDL_Renderer* FRenderer = nullptr;
    SDL_Texture* FTexture = nullptr;
    int FTextureWidth = 0, FTextureHeight = 0;
    bool FSoftware = false;     // the renderer is SDL's software one, drawing on the window surface
    bool FNeedClear = true;     // the bars around the picture must be painted black again
    TSurface FShown;            // the frame last presented, to find what the next one changes
    FrameCopy::TFitCopy FFit;   // the picture's place in the window, and its scaling there
    TWindowPixels FPixels;      // the window's pixels, for writing the picture there directly
    bool FScaleReduced = false; // the chosen --scale did not fit, and it was said
    std::vector<FrameCopy::TRect> FChanged, FWritten;
    std::vector<FrameCopy::TRect> FAreas; // where the game said the frame changed
    std::vector<uint32_t> FRow;           // scratch for converting
    TFramePacer FPacer{FramesPerSecond};
    int FTicksDue = 1;
    // The window system is asked for new events once a frame, not at every poll.
    bool FPumpDue = true;
    int64_t FPumpedAt = 0;
    void PumpOnceAFrame();
    TKeyMap FKeys;
    TSdlJoystick FJoystick;
    TSdlAudio FAudio;
    TSdlSplash FSplash;
    bool FCursorVisible = true;
    bool FMouseCaptured = false;
};

TSdlPlatform::TSdlPlatform(const TSdlWindowOptions& options)
    : FSession(options), FOptions(options), FFullScreen(options.FullScreen) {
    FJoystick.Attach();
}

TSdlPlatform::~TSdlPlatform() {
    FAudio.Close();
    FJoystick.Close();
    FSplash.Hide();
    CloseWindow();
}

int TSdlPlatform::DisplayIndex() const {
    int display = FWindow ? SDL_GetWindowDisplayIndex(FWindow) : 0;
    return display < 0 ? 0 : display;
}

bool TSdlPlatform::DisplayRunsAtFrameRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0)
        return false;
    // 59.94 Hz modes are reported as 59 or 60.
    return mode.refresh_rate >= FramesPerSecond - 1 && mode.refresh_rate <= FramesPerSecond + 1;
}

void TSdlPlatform::Decorations(int& top, int& left, int& bottom, int& right) const {
    // The window manager's frame around the window once it has one; before, room for a title
    // bar and borders.
    top = 40;
    left = bottom = right = 4;
    if (FWindow && !FFullScreen)
        SDL_GetWindowBordersSize(FWindow, &top, &left, &bottom, &right);
}

int TSdlPlatform::LargestFittingScale() const {
    SDL_Rect usable{0, 0, FFrameWidth, FFrameHeight};
    SDL_GetDisplayUsableBounds(DisplayIndex(), &usable);
    int top, left, bottom, right;
    Decorations(top, left, bottom, right);
    const int scale =
        std::min((usable.w - left - right) / FFrameWidth, (usable.h - top - bottom) / FFrameHeight);
    return std::max(scale, 1);
}

void TSdlPlatform::WindowSize(int& width, int& height) {
    if (FOptions.Scale <= 0 && FOptions.WindowWidth > 0 && FOptions.WindowHeight > 0) {
        // The size the player gave the window, within this screen's work area.
        SDL_Rect usable{0, 0, FOptions.WindowWidth, FOptions.WindowHeight};
        SDL_GetDisplayUsableBounds(DisplayIndex(), &usable);
        int top, left, bottom, right;
        Decorations(top, left, bottom, right);
        width = std::max(std::min(FOptions.WindowWidth, usable.w - left - right), MinimumWidth());
        height =
            std::max(std::min(FOptions.WindowHeight, usable.h - top - bottom), MinimumHeight());
        return;
    }
    const int fits = LargestFittingScale();
    int scale = FOptions.Scale > 0 ? FOptions.Scale : fits;
    if (scale > fits) {
        if (!FScaleReduced)
            std::fprintf(stderr,
                         "bouncero: --scale %d does not fit the screen: using --scale %d (%d x "
                         "%d)\n",
                         scale, fits, FFrameWidth * fits, FFrameHeight * fits);
        FScaleReduced = true;
        scale = fits;
    }
    width = FFrameWidth * scale;
    height = FFrameHeight * scale;
}

void TSdlPlatform::OpenWindow(const std::string& caption, int width, int height) {
    CloseWindow();
    FFrameWidth = width;
    FFrameHeight = height;
    FHasFrame = false;
    int windowWidth, windowHeight;
    WindowSize(windowWidth, windowHeight);
    const int centred = int(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
    int x = centred, y = centred;
    Uint32 windowFlags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    if (FFullScreen) {
        // Without a window manager nothing would make a full-screen window cover the screen:
        // it is made the display's size at its corner from the start.
        SDL_Rect bounds{0, 0, windowWidth, windowHeight};
        SDL_GetDisplayBounds(0, &bounds);
        x = bounds.x;
        y = bounds.y;
        windowWidth = bounds.w;
        windowHeight = bounds.h;
        windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // The desktop shows the program's title, not the form's own caption.
    const std::string& title = FOptions.Title.empty() ? caption : FOptions.Title;
    FWindow = SDL_CreateWindow(title.c_str(), x, y, windowWidth, windowHeight, windowFlags);
    if (!FWindow)
        throw std::runtime_error(std::string("Cannot open the game window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(FWindow, MinimumWidth(), MinimumHeight());
    SetWindowIcon(FOptions.Icon, FOptions.IconAlpha);
    bool vsync = DisplayRunsAtFrameRate();
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    FRenderer = CreateRenderer(flags);
    if (!FRenderer) {
        std::string error = SDL_GetError();
        CloseWindow();
        throw std::runtime_error("Cannot draw in the game window: " + error);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(FRenderer, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC))
        vsync = false;
    FSoftware = info.name && std::strcmp(info.name, "software") == 0;
    FPacer.SetVsync(vsync);
    // The frame keeps its shape on any screen; the rest is black.
    UpdateScaling();
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    // Shown only now: choosing the renderer may have made SDL build the window again.
    SDL_ShowWindow(FWindow);
    FPixels.Attach(FWindow);
    SDL_RenderClear(FRenderer);
    SDL_RenderPresent(FRenderer);
    SDL_ShowCursor(FCursorVisible ? SDL_ENABLE : SDL_DISABLE);
    // Without a window manager nobody hands the keyboard to the new window.
    SDL_RaiseWindow(FWindow);
    SDL_SetWindowInputFocus(FWindow);
}

SDL_Renderer* TSdlPlatform::CreateRenderer(Uint32 acceleratedFlags) {
    const bool ownSurfaces = HasOwnWindowSurfaces();
    SDL_Renderer* renderer = nullptr;
    // Without a graphics device node an accelerated renderer can only be a software OpenGL,
    // whose libraries alone cost tens of megabytes and a third of a second: where the window
    // system has surfaces of its own, the probe is skipped and SDL's software renderer draws
    // on them.
    if (!ownSurfaces || HasGraphicsDevice())
        renderer = SDL_CreateRenderer(FWindow, -1, acceleratedFlags);
    if (renderer && ownSurfaces && DrawsWithSoftwareGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

void TSdlPlatform::UseTexture(int width, int height) {
    if (FTexture && width == FTextureWidth && height == FTextureHeight)
        return;
    if (FTexture)
        SDL_DestroyTexture(FTexture);
    // 32-bit pixels converted by our own code: no renderer has to convert them again.
    FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    FTextureWidth = FTexture ? width : 0;
    FTextureHeight = FTexture ? height : 0;
}

void TSdlPlatform::UpdateScaling() {
    if (!FRenderer)
        return;
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(FRenderer, &width, &height);
    const FrameCopy::TFit fit = FrameCopy::FitInside(width, height, FFrameWidth, FFrameHeight);
    FFit.SetFit(fit);
    // Between whole multiples the texture holds the picture at its size on the screen, made by
    // the sharp scale; otherwise the frame itself, which the renderer scales: by whole pixels
    // upwards, smoothly downwards, so that thin strokes stay readable.
    if (fit.Fractional())
        UseTexture(fit.W, fit.H);
    else
        UseTexture(FFrameWidth, FFrameHeight);
    if (FTexture)
        SDL_SetTextureScaleMode(FTexture,
                                fit.W < FFrameWidth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    FNeedClear = true;
}

void TSdlPlatform::ToFramePoint(int& x, int& y) const {
    const FrameCopy::TFit& fit = FFit.Fit();
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(FWindow, &windowW, &windowH);
    SDL_GetRendererOutputSize(FRenderer, &outW, &outH);
    if (fit.W <= 0 || fit.H <= 0 || windowW <= 0 || windowH <= 0)
        return;
    // Window coordinates are output pixels but on a high-density screen.
    const double px = double(x) * outW / windowW, py = double(y) * outH / windowH;
    x = int(std::floor((px - fit.X) * fit.FrameW / fit.W));
    y = int(std::floor((py - fit.Y) * fit.FrameH / fit.H));
}

void TSdlPlatform::Redraw() {
    if (!FRenderer)
        return;
    FNeedClear = true;
    if (!FHasFrame) {
        SDL_RenderClear(FRenderer);
        SDL_RenderPresent(FRenderer);
        return;
    }
    Show(true);
}

bool TSdlPlatform::DirectTarget(FrameCopy::TTarget& target, TWindowImage& image) {
    const FrameCopy::TFit& fit = FFit.Fit();
    if (!FSoftware || !FFit.Usable() || fit.FrameW != FShown.Width || fit.FrameH != FShown.Height)
        return false;
    if (!FPixels.Begin(image))
        return false;
    // The sharp scale mixes in 32 bits.
    const bool writable = image.BytesPerPixel == 4 || fit.WholeScale() > 0;
    if (!writable || fit.X + fit.W > image.Width || fit.Y + fit.H > image.Height) {
        FPixels.Send({});
        return false;
    }
    target.Pixels = image.Pixels;
    target.Pitch = image.Pitch;
    target.BytesPerPixel = image.BytesPerPixel;
    target.Expand = fit.WholeScale() == 1 ? FrameCopy::TExpand::Copy : FrameCopy::TExpand::Scaled;
    return true;
}

void TSdlPlatform::Show(bool whole) {
    FrameCopy::TTarget target;
    TWindowImage image;
    if (!DirectTarget(target, image)) {
        if (whole)
            FChanged.assign(1, {0, 0, FShown.Width, FShown.Height});
        ShowThroughRenderer();
        return;
    }
    // Straight into the window's pixels, and only the changed rectangles to the window; all
    // of it when the window's pixels are new.
    FNeedClear = FNeedClear || image.Fresh;
    if (whole || FNeedClear)
        FChanged.assign(1, {0, 0, FShown.Width, FShown.Height});
    if (FNeedClear)
        std::memset(image.Pixels, 0, size_t(image.Pitch) * size_t(image.Height));
    FFit.Copy(FShown.Pixels.data(), FChanged, target, FRow, &FWritten);
    if (FNeedClear)
        FPixels.SendAll();
    else
        FPixels.Send(FWritten);
    FNeedClear = false;
}

bool TSdlPlatform::ShowWhileComparing(const TSurface& frame) {
    if (FNeedClear || !FHasFrame || FFit.Fit().WholeScale() == 0)
        return false;
    FrameCopy::TTarget target;
    TWindowImage image;
    if (!DirectTarget(target, image))
        return false;
    if (image.Fresh) {
        // New pixels, all of them to be written: the whole picture, the other way.
        FPixels.Send({});
        FNeedClear = true;
        return false;
    }
    const uint16_t* pixels = frame.Pixels.data();
    FrameCopy::TakeChangedRectsWithin(
        pixels, FShown.Pixels.data(), frame.Width, frame.Height, FAreas, FChanged,
        [&](const FrameCopy::TRect& band) { FFit.CopyOne(pixels, band, target, FRow); });
    FWritten.clear();
    for (const FrameCopy::TRect& r : FChanged)
        FWritten.push_back(FFit.InTarget(r));
    FPixels.Send(FWritten);
    return true;
}

void TSdlPlatform::ShowThroughRenderer() {
    // The changed rectangles go into the texture, which is drawn whole: the frame's own, which
    // the renderer scales, or the picture made at its size on the screen by the sharp scale.
    const FrameCopy::TFit& fit = FFit.Fit();
    const bool picture = fit.Fractional() && FTextureWidth == fit.W && FTextureHeight == fit.H;
    if (FTexture) {
        FrameCopy::TTarget texture;
        // The colours the 16-bit texture used to give: SDL's software renderer expanded it the
        // scaled way, the others converted it the copy's way before drawing.
        texture.Expand = FSoftware ? FrameCopy::TExpand::Scaled : FrameCopy::TExpand::Copy;
        for (const FrameCopy::TRect& r : FChanged) {
            const FrameCopy::TRect place = picture ? FFit.Picture(r) : r;
            SDL_Rect rect{place.X, place.Y, place.W, place.H};
            void* pixels = nullptr;
            int pitch = 0;
            if (rect.w <= 0 || rect.h <= 0 ||
                SDL_LockTexture(FTexture, &rect, &pixels, &pitch) != 0)
                continue;
            // The locked pointer is the rectangle's corner: place the picture so that it lands
            // there.
            texture.Pixels = static_cast<uint8_t*>(pixels);
            texture.Pitch = pitch;
            texture.OriginX = -place.X;
            texture.OriginY = -place.Y;
            if (picture)
                FFit.Draw(FShown.Pixels.data(), r, place, texture, FRow);
            else
                FrameCopy::CopyRect(FShown.Pixels.data(), FShown.Width, r, texture, FRow);
            SDL_UnlockTexture(FTexture);
        }
    }
    // An accelerated renderer's back buffer holds nothing after a present; a software one keeps
    // the bars until the window's size or place changes.
    if (!FSoftware || FNeedClear)
        SDL_RenderClear(FRenderer);
    FNeedClear = false;
    if (FTexture) {
        const SDL_Rect place{fit.X, fit.Y, fit.W, fit.H};
        SDL_RenderCopy(FRenderer, FTexture, nullptr, &place);
    }
    SDL_RenderPresent(FRenderer);
}

void TSdlPlatform::SetFullScreen(bool fullScreen) {
    if (!FWindow)
        return;
    const int display = DisplayIndex();
    if (fullScreen && !FFullScreen)
        SDL_GetWindowSize(FWindow, &FOptions.WindowWidth, &FOptions.WindowHeight);
    if (fullScreen) {
        // Covers the display first, for an X screen without a window manager. A Wayland
        // compositor always fits a full-screen window to its output; weston shows one that was
        // made larger than the output first some pixels off its corner.
        SDL_Rect bounds{};
        if (!VideoDriverIs("wayland") && SDL_GetDisplayBounds(display, &bounds) == 0) {
            SDL_SetWindowPosition(FWindow, bounds.x, bounds.y);
            SDL_SetWindowSize(FWindow, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(FWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(FWindow, 0);
        int width, height;
        WindowSize(width, height);
        SDL_SetWindowSize(FWindow, width, height);
        SDL_SetWindowPosition(FWindow, int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                              int(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
        FOptions.WindowWidth = width;
        FOptions.WindowHeight = height;
    }
    FFullScreen = fullScreen;
    SDL_RaiseWindow(FWindow);
    SDL_SetWindowInputFocus(FWindow);
    UpdateScaling();
    Redraw();
    if (FOptions.OnWindowChanged)
        FOptions.OnWindowChanged(FFullScreen, FOptions.WindowWidth, FOptions.WindowHeight);
}

void TSdlPlatform::CloseWindow() {
    if (FMouseCaptured)
        SDL_SetRelativeMouseMode(SDL_FALSE);
    if (FTexture)
        SDL_DestroyTexture(FTexture);
    FTexture = nullptr;
    FTextureWidth = FTextureHeight = 0;
    if (FRenderer)
        SDL_DestroyRenderer(FRenderer);
    FRenderer = nullptr;
    FPixels.Attach(nullptr);
    if (FWindow)
        SDL_DestroyWindow(FWindow);
    FWindow = nullptr;
}

void TSdlPlatform::Present(const TSurface& frame, const std::vector<TBox>* changed) {
    if (!FRenderer || frame.Empty())
        return;
    FPacer.PresentBegins();
    if (frame.Width != FFrameWidth || frame.Height != FFrameHeight) {
        FFrameWidth = frame.Width;
        FFrameHeight = frame.Height;
        UpdateScaling();
    }
    // Only what changed since the last present is converted and sent; an unchanged frame
    // sends nothing.
    const bool whole = !FHasFrame || FShown.Width != frame.Width || FShown.Height != frame.Height;
    bool shown = false;
    if (whole) {
        FShown = frame;
    } else if (changed) {
        // Compared only where the game says it changed anything.
        FAreas.clear();
        for (const TBox& b : *changed)
            FAreas.push_back({b.X1, b.Y1, b.X2 - b.X1, b.Y2 - b.Y1});
        shown = ShowWhileComparing(frame);
        if (!shown)
            FrameCopy::ChangedRectsWithin(frame.Pixels.data(), FShown.Pixels.data(), frame.Width,
                                          frame.Height, FAreas, FChanged);
    } else {
        FrameCopy::ChangedRects(frame.Pixels.data(), FShown.Pixels.data(), frame.Width,
                                frame.Height, FChanged);
    }
    if (!whole && !shown) {
        for (const FrameCopy::TRect& r : FChanged)
            for (int y = r.Y; y < r.Y + r.H; ++y)
                std::memcpy(FShown.Row(y) + r.X, frame.Row(y) + r.X, size_t(r.W) * 2);
    }
    FHasFrame = true;
    if (!shown && (whole || !FChanged.empty() || FNeedClear))
        Show(whole || FNeedClear);
    FTicksDue = FOptions.CallerPaces ? 1 : FPacer.Wait();
    if (FPacer.DropVsync())
        SDL_RenderSetVSync(FRenderer, 0); // vsync costs frames or shows them unevenly
    FPumpDue = true;
    FAudio.Update(Milliseconds(), false);
}

void TSdlPlatform::SetWindowIcon(const TPicture& picture, const std::vector<uint8_t>& alpha) {
    if (!FWindow || picture.Width <= 0 || picture.Height <= 0 ||
        alpha.size() != picture.Pixels.size())
        return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, picture.Width, picture.Height, 32,
                                                       SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    for (int y = 0; y < picture.Height; ++y) {
        auto* row = static_cast<uint8_t*>(icon->pixels) + size_t(y) * size_t(icon->pitch);
        for (int x = 0; x < picture.Width; ++x) {
            const size_t i = size_t(y) * size_t(picture.Width) + size_t(x);
            const TRGB c = picture.Pixels[i];
            row[4 * x] = RedOf(c);
            row[4 * x + 1] = GreenOf(c);
            row[4 * x + 2] = BlueOf(c);
            row[4 * x + 3] = alpha[i];
        }
    }
    SDL_SetWindowIcon(FWindow, icon);
    SDL_FreeSurface(icon);
}

void TSdlPlatform::SetCursorVisible(bool visible) {
    FCursorVisible = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void TSdlPlatform::SetMouseCaptured(bool captured) {
    FMouseCaptured = captured;
    ApplyMouseMode();
}

void TSdlPlatform::ApplyMouseMode() {
    const bool capture = FMouseCaptured && FFocused && FWindow;
    if ((SDL_GetRelativeMouseMode() == SDL_TRUE) == capture)
        return;
    // Relative mode can fail (no pointer warping, no raw input): the game plays on without it.
    SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    // Start counting motion from now.
    SDL_GetRelativeMouseState(nullptr, nullptr);
}

TMouseState TSdlPlatform::Mouse() {
    TMouseState state;
    Uint32 mask = SDL_GetRelativeMouseState(&state.DX, &state.DY);
    state.Buttons = ButtonBitsOf(mask);
    return state;
}

void TSdlPlatform::SoundStarted(const std::string& list, const std::string& item) {
    (void)list;
    (void)item;
    FAudio.Wake();
}

void TSdlPlatform::PumpOnceAFrame() {
    // After each present, or a frame's time after the last time when none came (a tick that
    // showed nothing): SDL_PollEvent would ask the window system and the devices at every call.
    const int64_t now = TFramePacer::Now();
    if (!FPumpDue && now - FPumpedAt < 1'000'000'000 / FramesPerSecond)
        return;
    SDL_PumpEvents();
    FJoystick.Update(Milliseconds());
    FPumpDue = false;
    FPumpedAt = now;
}

bool TSdlPlatform::PollEvent(TEvent& event) {
    PumpOnceAFrame();
    SDL_Event sdl;
    while (SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        if (Translate(sdl, event))
            return true;
    return false;
}

bool TSdlPlatform::WaitEvent(TEvent& event, int timeoutMs) {
    if (PollEvent(event))
        return true;
    // Nothing to tick (paused, in the background): the sound device rests once nothing plays.
    FAudio.Update(Milliseconds(), true);
    const uint64_t deadline = Milliseconds() + uint64_t(timeoutMs > 0 ? timeoutMs : 0);
    // Events the game does not see (a joystick plugged in) do not end the wait.
    for (;;) {
        SDL_Event sdl;
        int got;
        if (timeoutMs < 0) {
            got = SDL_WaitEvent(&sdl);
        } else {
            uint64_t now = Milliseconds();
            if (now >= deadline)
                return false;
            got = SDL_WaitEventTimeout(&sdl, int(deadline - now));
        }
        if (!got)
            return false;
        if (Translate(sdl, event))
            return true;
    }
}

bool TSdlPlatform::Translate(const SDL_Event& sdl, TEvent& event) {
    event = TEvent{};
    switch (sdl.type) {
    case SDL_QUIT:
        // SDL's Wayland driver reports a lost compositor as a quit, and nothing else.
        if (DisplayConnectionLost(FWindow))
            EndForLostDisplay();
        event.Kind = TEvent::Quit;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // F11 is the window's own key: it switches between a window and full screen, and the
        // game never sees it.
        if (sdl.key.keysym.sym == SDLK_F11) {
            if (sdl.type == SDL_KEYDOWN && !sdl.key.repeat && IsGameWindow(sdl.key.windowID))
                SetFullScreen(!FFullScreen);
            return false;
        }
        event.Key = VirtualKeyOf(sdl.key.keysym);
        if (event.Key == 0)
            return false;
        event.Kind = sdl.type == SDL_KEYDOWN ? TEvent::KeyDown : TEvent::KeyUp;
        event.Repeat = sdl.key.repeat != 0;
        event.Shift = (sdl.key.keysym.mod & KMOD_SHIFT) != 0;
        return true;
    case SDL_TEXTINPUT:
        event.Kind = TEvent::TextInput;
        event.Text = sdl.text.text;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!IsGameWindow(sdl.button.windowID) || ButtonOf(sdl.button.button) == 0)
            return false;
        event.Kind = sdl.type == SDL_MOUSEBUTTONDOWN ? TEvent::MouseDown : TEvent::MouseUp;
        event.X = sdl.button.x;
        event.Y = sdl.button.y;
        ToFramePoint(event.X, event.Y);
        event.Button = ButtonOf(sdl.button.button);
        return true;
    case SDL_MOUSEMOTION:
        if (!IsGameWindow(sdl.motion.windowID))
            return false;
        event.Kind = TEvent::MouseMove;
        event.X = sdl.motion.x;
        event.Y = sdl.motion.y;
        ToFramePoint(event.X, event.Y);
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(sdl.window, event);
    case SDL_JOYDEVICEADDED:
        FJoystick.DeviceAdded(sdl.jdevice.which);
        return false;
    case SDL_JOYDEVICEREMOVED:
        FJoystick.DeviceRemoved(sdl.jdevice.which);
        return false;
    case SDL_KEYMAPCHANGED:
        FKeys.Rebuild();
        return false;
    default:
        return false;
    }
}

bool TSdlPlatform::TranslateWindowEvent(const SDL_WindowEvent& sdl, TEvent& event) {
    if (sdl.windowID == FSplash.WindowId()) {
        if (sdl.event == SDL_WINDOWEVENT_EXPOSED)
            FSplash.Paint();
        return false;
    }
    if (!IsGameWindow(sdl.windowID))
        return false;
    switch (sdl.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        FFocused = true;
        ApplyMouseMode();
        event.Kind = TEvent::FocusGained;
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The player gets the pointer back as soon as another window has the focus.
        FFocused = false;
        ApplyMouseMode();
        event.Kind = TEvent::FocusLost;
        return true;
    case SDL_WINDOWEVENT_RESIZED:
        // Only a size the program did not set itself: the player's (or the window manager's).
        if (!FFullScreen && !(SDL_GetWindowFlags(FWindow) & SDL_WINDOW_FULLSCREEN)) {
            FOptions.WindowWidth = sdl.data1;
            FOptions.WindowHeight = sdl.data2;
            if (FOptions.OnWindowChanged)
                FOptions.OnWindowChanged(false, sdl.data1, sdl.data2);
        }
        [[fallthrough]];
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateScaling();
        [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
        // The last frame is shown again at once, whether or not the game is ticking.
        Redraw();
        event.Kind = TEvent::Expose;
        return true;
    default:
        return false;
    }
}

void TSdlPlatform::ShowMessageBox(const std::string& caption, const std::string& text) {
    // A full-screen window could cover the box, and a captured pointer could not reach it: the
    // game window steps back to a plain window with a free pointer while the box is up.
    const bool fullScreen = FWindow && FFullScreen;
    const bool relative = SDL_GetRelativeMouseMode() == SDL_TRUE;
    if (relative)
        SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    if (fullScreen)
        SDL_SetWindowFullscreen(FWindow, 0);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), FWindow);
    if (fullScreen)
        SetFullScreen(true);
    if (FWindow) {
        SDL_RaiseWindow(FWindow);
        SDL_SetWindowInputFocus(FWindow);
    }
    SDL_ShowCursor(FCursorVisible ? SDL_ENABLE : SDL_DISABLE);
    if (relative)
        SDL_SetRelativeMouseMode(SDL_TRUE);
}

std::string TSdlPlatform::ExecutablePath() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (size_t(n) < buffer.size())
            return std::string(buffer.data(), size_t(n));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

std::unique_ptr<TPlatform> CreateSdlPlatform(const TSdlWindowOptions& options) {
    return std::make_unique<TSdlPlatform>(options);
}
