/*
 * Gives SQLite its memory through the sqlite3_mem_methods hook: Install reserves one block and
 * registers the functions above it as SQLite's allocator. A 16-byte header in front of the pointer
 * SQLite receives records the size class or the heap, so Free, Size and Reallocate learn a
 * pointer's origin without a lookup. Freed chunks go on a list for their class and are reused
 * before more of the block is carved; they are not split, merged or moved to another class. One
 * mutex guards the lists, the carving position and the counters.
 */
#include "engine/platform/store/sqlite_arena.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace brakmoor {
namespace {

constexpr int kClasses = 12;             // 32 bytes .. 64 KiB
constexpr size_t kSmallest = 32;
constexpr size_t kHeader = 16;           // keeps SQLite's 8-byte alignment
// Cannot collide with a real class, since those run from 0 to 11.
constexpr uint32_t kFromHeap = 0xffffffffu;

struct Header {
    uint32_t sizeClass;
    uint32_t requested;
    uint64_t unused;
};
static_assert(sizeof(Header) == kHeader);

size_t ClassSize(int c) { return kSmallest << c; }

// Picks the smallest class that holds the bytes, header included: a 100-byte request totals 116
// and gets class 2 (128 bytes). Above 64 KiB it returns -1, which sends the request to the heap.
int ClassFor(size_t bytes) {
    for (int c = 0; c < kClasses; ++c) {
        if (bytes <= ClassSize(c)) return c;
    }
    return -1;
}

// Process-wide by nature: SQLite's allocator is one per process.
struct Arena {
    std::mutex mutex;
    std::unique_ptr<std::byte[]> block;
    size_t capacity = 0;
    size_t used = 0;
    // Heads of the free lists. The link to the next chunk is stored in the freed chunk itself, so
    // the lists need no memory of their own.
    void* free[kClasses] = {};
    SqliteArena::Stats stats;
    bool installed = false;
    bool tried = false;
};

Arena& Global() {
    static Arena arena;
    return arena;
}

void* Allocate(int requested) {
    if (requested <= 0) return nullptr;
    const size_t total = static_cast<size_t>(requested) + kHeader;
    Arena& arena = Global();
    const int c = ClassFor(total);
    std::byte* memory = nullptr;
    {
        std::lock_guard lock(arena.mutex);
        if (c >= 0) {
            if (void* reused = arena.free[c]) {
                // Unlinks the chunk; its first bytes hold the next link and must be read before
                // the new header overwrites them.
                std::memcpy(&arena.free[c], reused, sizeof(void*));
                memory = static_cast<std::byte*>(reused);
            } else if (arena.used + ClassSize(c) <= arena.capacity) {
                memory = arena.block.get() + arena.used;
                arena.used += ClassSize(c);
            }
        }
        ++(memory ? arena.stats.served : arena.stats.fallbacks);
    }
    const bool fromBlock = memory != nullptr;
    if (!fromBlock) {
        // SQLite is C code and expects null on failure, so no exception may pass through it.
        memory = static_cast<std::byte*>(::operator new(total, std::nothrow));
        if (!memory) return nullptr;
    }
    const Header header{fromBlock ? static_cast<uint32_t>(c) : kFromHeap, static_cast<uint32_t>(requested), 0};
    std::memcpy(memory, &header, sizeof header);
    return memory + kHeader;
}

Header HeaderOf(void* pointer) {
    Header header;
    std::memcpy(&header, static_cast<std::byte*>(pointer) - kHeader, sizeof header);
    return header;
}

void Free(void* pointer) {
    if (!pointer) return;
    std::byte* memory = static_cast<std::byte*>(pointer) - kHeader;
    const Header header = HeaderOf(pointer);
    if (header.sizeClass == kFromHeap) {
        ::operator delete(memory);
        return;
    }
    Arena& arena = Global();
    std::lock_guard lock(arena.mutex);
    // The link overwrites the header, which is why the header was copied out first.
    std::memcpy(memory, &arena.free[header.sizeClass], sizeof(void*));
    arena.free[header.sizeClass] = memory;
}

int Size(void* pointer) { return pointer ? static_cast<int>(HeaderOf(pointer).requested) : 0; }

// Tells SQLite how much a request can really use: 100 becomes 112 (128 less the header). Sizes
// beyond the classes round up to a multiple of 8, so 70001 becomes 70008.
int Roundup(int requested) {
    const int c = ClassFor(static_cast<size_t>(std::max(requested, 1)) + kHeader);
    return c >= 0 ? static_cast<int>(ClassSize(c) - kHeader) : (requested + 7) & ~7;
}

// Resizes in place while the chunk has room: 100 bytes in class 2 can grow to 112 without moving.
// Otherwise it allocates, copies and frees; if the allocation fails, the old memory stays valid.
void* Reallocate(void* pointer, int requested) {
    if (!pointer) return Allocate(requested);
    const Header header = HeaderOf(pointer);
    const size_t capacity = header.sizeClass == kFromHeap ? header.requested : ClassSize(static_cast<int>(header.sizeClass)) - kHeader;
    if (requested > 0 && static_cast<size_t>(requested) <= capacity) {
        Header grown = header;
        grown.requested = static_cast<uint32_t>(requested);
        std::memcpy(static_cast<std::byte*>(pointer) - kHeader, &grown, sizeof grown);
        return pointer;
    }
    void* moved = Allocate(requested);
    if (!moved) return nullptr;
    std::memcpy(moved, pointer, std::min<size_t>(header.requested, static_cast<size_t>(requested)));
    Free(pointer);
    return moved;
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

bool SqliteArena::Install(size_t bytes) {
    Arena& arena = Global();
    std::lock_guard lock(arena.mutex);
    if (arena.tried) return arena.installed;
    // Set before the attempt, so a failure is final too.
    arena.tried = true;
    arena.block.reset(new (std::nothrow) std::byte[bytes]);
    if (!arena.block) return false;
    arena.capacity = bytes;
    static const sqlite3_mem_methods methods = {Allocate, Free, Reallocate, Size, Roundup, Init, Shutdown, nullptr};
    arena.installed = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
    if (!arena.installed) {
        // SQLite did not accept the hook and will never ask for this block, so it is given back.
        arena.block.reset();
        arena.capacity = 0;
    }
    return arena.installed;
}

bool SqliteArena::installed() {
    std::lock_guard lock(Global().mutex);
    return Global().installed;
}

SqliteArena::Stats SqliteArena::stats() {
    Arena& arena = Global();
    std::lock_guard lock(arena.mutex);
    Stats out = arena.stats;
    out.used = arena.used;
    out.capacity = arena.capacity;
    return out;
}

}  // namespace brakmoor
