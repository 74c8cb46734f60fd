#pragma once
// The process's heap, counted by the executable's replacements of the global allocation
// functions (heap_counter.cpp): every new and delete of the game, the engine and the
// standard library, and (outside the sanitizer build, whose runtime owns malloc) every
// malloc of the C libraries too: SDL, SDL_mixer, curl, SQLite beyond its arena. Blocks the
// GL driver takes for itself while the renderer runs are counted apart, as the driver's.

#include <cstdint>

namespace brakmoor {

class HeapCounter {
public:
    // Allocations made since the process started.
    static int64_t allocations();
    // Bytes in use now, and the most ever in use at once.
    static int64_t liveBytes();
    static int64_t peakBytes();
    // Blocks malloc'd on this thread between EnterDriver and LeaveDriver other than through
    // new: the GL driver's own, which the game cannot avoid.
    static int64_t driverAllocations();
    static void EnterDriver();
    static void LeaveDriver();
};

}  // namespace brakmoor
