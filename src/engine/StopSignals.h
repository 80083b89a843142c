// The signals that end the program from outside (a desktop logging out sends SIGTERM, a
// terminal SIGHUP, Ctrl+C SIGINT): each ends the game as Esc would, at any moment, also while an
// error box is up, and the program then exits with 128 + the signal's number.
#pragma once

// Catches SIGTERM, SIGINT and SIGHUP from now on; SIGPIPE and SIGXFSZ are ignored, so that a
// write to a pipe nobody reads or past the file size limit fails as a write and is reported.
// Installed before SDL starts, which then leaves these signals to the game.
void InstallStopSignals();
// The first stop signal received, 0 while none has come.
int StopSignal();

// Held while a message box is up. A box may run in a process of its own (SDL's X11 box is a
// forked child, its Wayland box a program it starts): that process ends when a stop signal
// comes, and when the game ends in any other way, so that no box is left on the screen.
class TBoxProcessGuard {
public:
    TBoxProcessGuard();
    ~TBoxProcessGuard();
    TBoxProcessGuard(const TBoxProcessGuard&) = delete;
    TBoxProcessGuard& operator=(const TBoxProcessGuard&) = delete;
};
