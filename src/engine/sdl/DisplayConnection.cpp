// The watch over the connection to the display server.
#include "engine/sdl/DisplayConnection.h"

#include "engine/sdl/VideoDriver.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <wayland-client-core.h>

namespace {

// The game's own process: SDL shows X11 message boxes from a child process of it.
pid_t GameProcess = 0;

// Xlib calls this when the connection breaks, and would exit() the program after it. A message
// box's process ends quietly: the game, back from the box, finds the connection lost and says so.
int OnXConnectionLost(Display*) {
    if (::getpid() != GameProcess)
        ::_exit(1);
    EndForLostDisplay();
}

} // namespace

void WatchDisplayConnection() {
    if (!VideoDriverIs("x11"))
        return;
    GameProcess = ::getpid();
    XSetIOErrorHandler(&OnXConnectionLost);
}

bool DisplayConnectionLost(SDL_Window* window) {
    if (!window || !VideoDriverIs("wayland"))
        return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND ||
        !info.info.wl.display)
        return false;
    return wl_display_get_error(info.info.wl.display) != 0;
}

void EndForLostDisplay() {
    static const char Line[] = "bouncero: the connection to the display was lost\n";
    (void)!::write(STDERR_FILENO, Line, sizeof Line - 1);
    // At once: the libraries' exit handlers and static destructors would use the dead
    // connection or abort on state it left behind.
    ::_exit(1);
}
