#pragma once
// The game's own heap, counted by the executable's replacements of the global
// allocation functions (heap_counter.cpp): every new and delete of the game, the engine
// and the standard library goes through them. C libraries that call malloc themselves
// (SQLite, SDL, the GL driver) are not counted.

#include <cstdint>

namespace brakmoor {

class HeapCounter {
public:
    // Allocations made since the process started.
    static int64_t allocations();
    // Bytes in use now, and the most ever in use at once.
    static int64_t liveBytes();
    static int64_t peakBytes();
};

}  // namespace brakmoor
