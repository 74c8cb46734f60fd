#pragma once
// SQLite's memory from one block set aside when the game starts, so saving during play
// (every coin change flushes the store) takes nothing from the heap. Installed through
// SQLite's allocator hook before SQLite first runs: requests are served from power-of-two
// size classes carved from the block and recycled when SQLite frees them. A request the
// block cannot serve goes to the heap through operator new, where the game's allocation
// counter sees it, and is counted here too.

#include <cstddef>
#include <cstdint>

namespace brakmoor {

class SqliteArena {
public:
    struct Stats {
        int64_t served = 0;     // requests served from the block
        int64_t fallbacks = 0;  // requests that went to the heap
        size_t used = 0;        // bytes of the block carved so far
        size_t capacity = 0;
    };

    // Hands SQLite a block of this many bytes. False when SQLite already runs (the hook
    // can only be set before its first use) or the block cannot be had; SQLite then keeps
    // its own allocator. A second call does nothing and returns whether the first worked.
    static bool Install(size_t bytes = size_t{8} << 20);
    static bool installed();
    static Stats stats();
};

}  // namespace brakmoor
