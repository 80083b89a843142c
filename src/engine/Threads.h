// Threads besides the game's own: what the engine's libraries keep for each thread that used them
// (an error text per thread, for one) must be given back before that thread ends.
#pragma once

// Frees what the libraries keep for the calling thread; a worker thread calls it last.
void ReleaseThreadState();
