// The window's pixels: the image shared with the X server, or SDL's window surface.
#include "engine/sdl/WindowPixels.h"

#include "engine/sdl/VideoDriver.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace {

// True when the display's name is of a server on this machine, the only one that can see the
// program's shared memory (another machine's could attach a segment of its own by that id).
bool IsLocalDisplay(const char* name) {
    if (!name)
        return false;
    const char* colon = std::strrchr(name, ':');
    if (!colon)
        return false;
    const size_t host = size_t(colon - name);
    return host == 0 || (host == 4 && std::strncmp(name, "unix", 4) == 0) ||
           (name[0] == '/' && host > 0); // a socket path
}

// Set while a request that may fail is checked.
bool RequestFailed = false;
int NoteFailure(Display*, XErrorEvent*) {
    RequestFailed = true;
    return 0;
}

// The bytes a pixel takes in the window's visual when it is one the copy writes (X8R8G8B8 or
// R5G6B5, in this machine's byte order); 0 otherwise. SDL gives its windows a DirectColor
// visual where there is one, with colour maps that leave every channel as it is.
int BytesPerPixelOf(Display* display, const XWindowAttributes& window) {
    const Visual* v = window.visual;
    if (!v || (v->c_class != TrueColor && v->c_class != DirectColor) ||
        ImageByteOrder(display) != LSBFirst)
        return 0;
    if (window.depth == 24 && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
        v->blue_mask == 0xFF)
        return 4;
    if (window.depth == 16 && v->red_mask == 0xF800 && v->green_mask == 0x07E0 &&
        v->blue_mask == 0x1F)
        return 2;
    return 0;
}

} // namespace

struct TWindowPixels::TShared {
    Display* Dpy = nullptr;
    Window Win = 0;
    XWindowAttributes Attributes{};
    int BytesPerPixel = 0;
    GC Gc = nullptr;
    XImage* Image = nullptr;
    XShmSegmentInfo Segment{};
    // The request of the last image sent that asked the server to say when it has read it.
    unsigned long SentRequest = 0;
    bool Sent = false;

    // The shared image's connection and window; null when it cannot be had there.
    static std::unique_ptr<TShared> Open(SDL_Window* window) {
        static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are little-endian");
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!VideoDriverIs("x11") || !SDL_GetWindowWMInfo(window, &info) ||
            info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
            return nullptr;
        Display* display = info.info.x11.display;
        if (!IsLocalDisplay(DisplayString(display)) || !XShmQueryExtension(display))
            return nullptr;
        auto shared = std::make_unique<TShared>();
        shared->Dpy = display;
        shared->Win = info.info.x11.window;
        if (!XGetWindowAttributes(display, shared->Win, &shared->Attributes))
            return nullptr;
        shared->BytesPerPixel = BytesPerPixelOf(display, shared->Attributes);
        if (shared->BytesPerPixel == 0)
            return nullptr;
        XGCValues values{};
        values.graphics_exposures = False;
        shared->Gc = XCreateGC(display, shared->Win, GCGraphicsExposures, &values);
        return shared->Gc ? std::move(shared) : nullptr;
    }

    ~TShared() {
        FreeImage();
        if (Gc)
            XFreeGC(Dpy, Gc);
        XFlush(Dpy);
    }

    // A new image of that size; false when the server would not share it.
    bool Resize(int width, int height) {
        FreeImage();
        Image = XShmCreateImage(Dpy, Attributes.visual, unsigned(Attributes.depth), ZPixmap,
                                nullptr, &Segment, unsigned(width), unsigned(height));
        if (!Image)
            return false;
        if (Image->bits_per_pixel != BytesPerPixel * 8) {
            XDestroyImage(Image);
            Image = nullptr;
            return false;
        }
        Segment.shmid =
            shmget(IPC_PRIVATE, size_t(Image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
        if (Segment.shmid < 0) {
            XDestroyImage(Image);
            Image = nullptr;
            return false;
        }
        void* at = shmat(Segment.shmid, nullptr, 0);
        Segment.shmaddr = Image->data =
            at == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(at);
        Segment.readOnly = False;
        const bool attached = Segment.shmaddr && Attach();
        // Freed by the system once both sides have let go of it, even if the program dies.
        shmctl(Segment.shmid, IPC_RMID, nullptr);
        if (!attached) {
            if (Segment.shmaddr)
                shmdt(Segment.shmaddr);
            Segment.shmaddr = Image->data = nullptr;
            XDestroyImage(Image);
            Image = nullptr;
            return false;
        }
        Sent = false;
        return true;
    }

    // The server attaches the segment: a server that cannot (another user's, a sandbox) says
    // so with an error, which is caught here rather than ending the program.
    bool Attach() {
        XSync(Dpy, False); // earlier errors go to the handler they belong to
        RequestFailed = false;
        auto* before = XSetErrorHandler(&NoteFailure);
        const bool sent = XShmAttach(Dpy, &Segment);
        XSync(Dpy, False);
        XSetErrorHandler(before);
        return sent && !RequestFailed;
    }

    void FreeImage() {
        if (!Image)
            return;
        // The server reads what it was sent before it lets go of the segment.
        XShmDetach(Dpy, &Segment);
        shmdt(Segment.shmaddr);
        Segment.shmaddr = Image->data = nullptr;
        XDestroyImage(Image);
        Image = nullptr;
        Sent = false;
    }

    // Returns once the server has read the last image sent. It says so with an event, which
    // SDL's event pump reads with the others between frames; only when it has not come yet is
    // the server asked.
    void WaitUntilRead() {
        if (!Sent)
            return;
        if (XLastKnownRequestProcessed(Dpy) < SentRequest) {
            XEventsQueued(Dpy, QueuedAfterReading);
            if (XLastKnownRequestProcessed(Dpy) < SentRequest)
                XSync(Dpy, False);
        }
        Sent = false;
    }

    // Sends these rectangles of the image (clipped to it), the server asked to say when it
    // has read the last, which it reads after the others.
    void Put(const std::vector<FrameCopy::TRect>& rects) {
        Clipped.clear();
        for (const FrameCopy::TRect& r : rects) {
            const int x1 = std::max(r.X, 0), y1 = std::max(r.Y, 0);
            const int x2 = std::min(r.X + r.W, Image->width);
            const int y2 = std::min(r.Y + r.H, Image->height);
            if (x1 < x2 && y1 < y2)
                Clipped.push_back({x1, y1, x2 - x1, y2 - y1});
        }
        for (size_t i = 0; i < Clipped.size(); ++i) {
            const FrameCopy::TRect& r = Clipped[i];
            const bool last = i + 1 == Clipped.size();
            if (last) {
                SentRequest = NextRequest(Dpy);
                Sent = true;
            }
            XShmPutImage(Dpy, Win, Gc, Image, r.X, r.Y, r.X, r.Y, unsigned(r.W), unsigned(r.H),
                         last ? True : False);
        }
        if (!Clipped.empty())
            XFlush(Dpy);
    }
    std::vector<FrameCopy::TRect> Clipped;
};

TWindowPixels::TWindowPixels() = default;

TWindowPixels::~TWindowPixels() {
    Release();
}

void TWindowPixels::Release() {
    FShared.reset();
    FSurface = FLastSurface = nullptr;
    FLastWidth = FLastHeight = 0;
}

void TWindowPixels::Attach(SDL_Window* window) {
    if (window == FWindow)
        return;
    Release();
    FWindow = window;
    FSharedRefused = false;
    if (window) {
        FShared = TShared::Open(window);
        FSharedRefused = !FShared;
    }
}

bool TWindowPixels::OwnImage() const {
    return FShared != nullptr;
}

bool TWindowPixels::Begin(TWindowImage& image) {
    image = TWindowImage{};
    if (!FWindow)
        return false;
    if (!FShared)
        return BeginSurface(image);
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(FWindow, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    if (!FShared->Image || FShared->Image->width != width || FShared->Image->height != height) {
        if (!FShared->Resize(width, height)) {
            // SDL's surface from now on, for this window.
            FShared.reset();
            FSharedRefused = true;
            return BeginSurface(image);
        }
        image.Fresh = true;
    }
    FShared->WaitUntilRead();
    image.Pixels = reinterpret_cast<uint8_t*>(FShared->Image->data);
    image.Pitch = FShared->Image->bytes_per_line;
    image.Width = width;
    image.Height = height;
    image.BytesPerPixel = FShared->BytesPerPixel;
    return true;
}

bool TWindowPixels::BeginSurface(TWindowImage& image) {
    SDL_Surface* surface = SDL_GetWindowSurface(FWindow);
    if (!surface || !surface->format)
        return false;
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888)
        image.BytesPerPixel = 4;
    else if (format == SDL_PIXELFORMAT_RGB565)
        image.BytesPerPixel = 2;
    else
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    image.Fresh = surface != FLastSurface || surface->w != FLastWidth || surface->h != FLastHeight;
    FLastSurface = FSurface = surface;
    FLastWidth = surface->w;
    FLastHeight = surface->h;
    image.Pixels = static_cast<uint8_t*>(surface->pixels);
    image.Pitch = surface->pitch;
    image.Width = surface->w;
    image.Height = surface->h;
    return true;
}

bool TWindowPixels::EndSurface() {
    if (!FSurface)
        return false;
    if (SDL_MUSTLOCK(FSurface))
        SDL_UnlockSurface(FSurface);
    FSurface = nullptr;
    return true;
}

void TWindowPixels::Send(const std::vector<FrameCopy::TRect>& rects) {
    if (FShared && FShared->Image) {
        FShared->Put(rects);
        return;
    }
    if (!EndSurface() || rects.empty())
        return;
    FRects.clear();
    for (const FrameCopy::TRect& r : rects)
        FRects.push_back({r.X, r.Y, r.W, r.H});
    SDL_UpdateWindowSurfaceRects(FWindow, FRects.data(), int(FRects.size()));
}

void TWindowPixels::SendAll() {
    if (FShared && FShared->Image) {
        FShared->Put({{0, 0, FShared->Image->width, FShared->Image->height}});
        return;
    }
    if (EndSurface())
        SDL_UpdateWindowSurface(FWindow);
}
