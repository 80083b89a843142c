// The entry every fuzz target defines: libFuzzer calls it with each input it makes, and the
// replay program (ReplayMain.cpp) with each file of a corpus. A fault aborts the process, under
// the sanitizers or through Check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Stops the run when a property the readers promise does not hold.
inline void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken: %s\n", what);
        std::abort();
    }
}
