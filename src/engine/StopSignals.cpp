// Stop signals, and the message box's own process going with the game.
#include "engine/StopSignals.h"

#include <atomic>
#include <csignal>
#include <new>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// What a box's process and the game share: memory mapped before any box forks, so that the
// child's number reaches the game and the game's stop reaches the child.
struct TShared {
    std::atomic<pid_t> BoxProcess{0};
    std::atomic<bool> Stopping{false};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

TShared* GShared = nullptr;
pid_t GGame = 0;                      // the game's own process
std::atomic<int> GStopSignal{0};      // the first stop signal the game received
std::atomic<bool> GBoxShowing{false}; // a message box is being shown (copied into its child)

void Stop(int signal) {
    // In a box's process (forked with these handlers): it ends, and only it.
    if (::getpid() != GGame)
        ::_exit(128 + signal);
    int none = 0;
    GStopSignal.compare_exchange_strong(none, signal);
    if (!GShared)
        return;
    // Published first, then the child looked at: the child publishes itself, then looks at
    // this; one of the two sees the other.
    GShared->Stopping.store(true);
    if (pid_t box = GShared->BoxProcess.load(); box > 0)
        ::kill(box, SIGKILL);
}

// In every child forked while a box is being shown: it dies with the game, and at once when the
// game is already stopping.
void InBoxChild() {
    if (!GBoxShowing.load() || !GShared)
        return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != GGame)
        ::_exit(1); // the game ended before the line above took hold
    GShared->BoxProcess.store(::getpid());
    if (GShared->Stopping.load())
        ::_exit(1);
}

} // namespace

void InstallStopSignals() {
    if (GGame != 0)
        return;
    GGame = ::getpid();
    void* shared =
        ::mmap(nullptr, sizeof(TShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared != MAP_FAILED) {
        GShared = new (shared) TShared;
        ::pthread_atfork(nullptr, nullptr, InBoxChild);
    }
    struct sigaction action {};
    action.sa_handler = Stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int StopSignal() {
    return GStopSignal.load(std::memory_order_relaxed);
}

TBoxProcessGuard::TBoxProcessGuard() {
    GBoxShowing.store(true);
}

TBoxProcessGuard::~TBoxProcessGuard() {
    GBoxShowing.store(false);
    if (GShared)
        GShared->BoxProcess.store(0);
}
