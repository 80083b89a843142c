// For tests of files that could make the game wait for ever (a pipe in place of a game file):
// the step runs on a thread of its own, and when it has not finished within a few seconds the
// test lets it go by opening the pipe's other end, so a step that would wait fails the test
// instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

// Runs step; true when it finished without waiting on the pipe at fifo.
inline bool FinishesWithoutWaiting(const std::string& fifo, const std::function<void()>& step) {
    using namespace std::chrono_literals;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        step();
        done = true;
    });
    for (int i = 0; i < 500 && !done; ++i)
        std::this_thread::sleep_for(10ms);
    const bool quick = done;
    while (!done) {
        // A reader waits for a writer and a writer for a reader: offer whichever end opens.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        std::this_thread::sleep_for(50ms);
        if (fd >= 0)
            ::close(fd);
    }
    worker.join();
    return quick;
}
