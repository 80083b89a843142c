// SDL's allocations watched in tests: the bytes it holds, and allocations made to fail as when
// memory runs out.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <malloc.h>

// Counts the bytes SDL holds through its own allocation functions while it is in scope; the
// functions in use before do the allocating. With FailFrom set, every allocation of that many
// bytes or more fails, as it would with no memory left.
class TSdlAllocations {
public:
    TSdlAllocations() {
        SDL_GetMemoryFunctions(&FMalloc, &FCalloc, &FRealloc, &FFree);
        Self = this;
        SDL_SetMemoryFunctions(CountMalloc, CountCalloc, CountRealloc, CountFree);
    }
    ~TSdlAllocations() {
        SDL_SetMemoryFunctions(FMalloc, FCalloc, FRealloc, FFree);
        Self = nullptr;
    }
    TSdlAllocations(const TSdlAllocations&) = delete;
    TSdlAllocations& operator=(const TSdlAllocations&) = delete;
    void Restart() { FNow = FPeak = 0; }
    int64_t Peak() const { return FPeak; }
    int64_t Calls() const { return FCalls; }
    size_t FailFrom = SIZE_MAX;

private:
    static inline TSdlAllocations* Self = nullptr;
    SDL_malloc_func FMalloc;
    SDL_calloc_func FCalloc;
    SDL_realloc_func FRealloc;
    SDL_free_func FFree;
    int64_t FNow = 0, FPeak = 0, FCalls = 0;

    static void Add(void* p) {
        if (!p)
            return;
        Self->FNow += int64_t(malloc_usable_size(p));
        Self->FPeak = std::max(Self->FPeak, Self->FNow);
        ++Self->FCalls;
    }
    static void Remove(void* p) {
        if (p)
            Self->FNow -= int64_t(malloc_usable_size(p));
    }
    static void* CountMalloc(size_t n) {
        if (n >= Self->FailFrom)
            return nullptr;
        void* p = Self->FMalloc(n);
        Add(p);
        return p;
    }
    static void* CountCalloc(size_t n, size_t size) {
        if (size != 0 && n >= Self->FailFrom / size)
            return nullptr;
        void* p = Self->FCalloc(n, size);
        Add(p);
        return p;
    }
    static void* CountRealloc(void* p, size_t n) {
        if (n >= Self->FailFrom)
            return nullptr;
        Remove(p);
        void* q = Self->FRealloc(p, n);
        Add(q ? q : p);
        return q;
    }
    static void CountFree(void* p) {
        Remove(p);
        Self->FFree(p);
    }
};
