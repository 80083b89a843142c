// Threads besides the game's own.
#include "engine/Threads.h"

#include <SDL.h>

void ReleaseThreadState() {
    SDL_TLSCleanup();
}
