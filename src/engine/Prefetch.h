// Asking for pieces of a picture to be brought into the cache ahead of their use. Between two
// frames the game sleeps and its pictures leave the cache; the few pixels a frame touches lie in
// short pieces of many rows, which the processor would otherwise fetch one after another, each
// waiting for the last. Asked for together, they arrive together.
#pragma once

#include <cstddef>
#include <cstdint>

// The rows of a rectangle: rows pieces bytes long from first, pitch bytes apart, to be read or
// to be written. Only the first lines up to what the first-level cache holds well are asked
// for: more would push out the first before their use, and over a large rectangle the
// processor's own prefetching keeps up anyway.
inline void PrefetchRows(const void* first, ptrdiff_t pitch, size_t bytes, int rows,
                         bool forWriting) {
    constexpr uintptr_t Line = 64;
    int budget = 256; // lines: 16 KB
    auto at = reinterpret_cast<uintptr_t>(first);
    for (int y = 0; y < rows; ++y, at += uintptr_t(pitch)) {
        for (uintptr_t line = at & ~(Line - 1); line < at + bytes; line += Line) {
            if (--budget < 0)
                return;
            if (forWriting)
                __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
            else
                __builtin_prefetch(reinterpret_cast<const void*>(line), 0);
        }
    }
}
