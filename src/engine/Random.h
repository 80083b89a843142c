// The game's one pseudo-random sequence: a 32-bit linear congruential state starting at 0, so
// every run draws the same numbers and a recorded game replays exactly.
#pragma once

#include <cstdint>

extern uint32_t RandSeed;

// A whole number from 0 to n - 1 (0 when n is 0).
int32_t RandomInt(int32_t n);
