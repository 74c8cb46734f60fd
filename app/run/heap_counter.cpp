/*
 * Replaces the global allocation functions and tallies allocations, bytes in use and their peak
 * for the whole process. The new and delete operators go through Allocate and Free, which call
 * malloc and free; with malloc counting on, the replacements below do the counting, otherwise
 * Allocate and Free do it, so a block is counted once either way. Thread-local marks decide
 * whether an allocation lands in the game's count or the driver's. A block is weighed by
 * malloc_usable_size at both ends, so uncounting has to come before its release.
 */
#include "app/run/heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cerrno>
#include <cstdlib>
#include <new>

// Sanitizers replace malloc themselves; there only new and delete are counted.
#if defined(__SANITIZE_ADDRESS__)
#define BRAKMOOR_COUNT_MALLOC 0
#else
#define BRAKMOOR_COUNT_MALLOC 1
#endif

namespace brakmoor {
namespace {

// Counters of the process: the allocation functions are global by nature.
std::atomic<int64_t> allocationCount{0};
// Usable bytes of game and driver blocks together; only the allocation counts are split between
// the two.
std::atomic<int64_t> bytesInUse{0};
std::atomic<int64_t> mostBytesInUse{0};
std::atomic<int64_t> driverAllocationCount{0};
// Set on the game thread while the renderer runs, and inside new: a block the GL driver
// takes for itself is the driver's, one the game asks for is the game's.
thread_local int driverDepth = 0;
thread_local bool inNew = false;

void CountBlock(void* block) {
    (driverDepth > 0 && !inNew ? driverAllocationCount : allocationCount).fetch_add(1, std::memory_order_relaxed);
    const auto bytes = static_cast<int64_t>(malloc_usable_size(block));
    const int64_t now = bytesInUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t peak = mostBytesInUse.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this value is stored or another thread
    // has stored one at least as high.
    while (now > peak && !mostBytesInUse.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void UncountBlock(void* block) {
    bytesInUse.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
}

void* Counted(void* block) {
    if (block) CountBlock(block);
    return block;
}

// Where malloc itself is replaced (below), new leaves the counting to it.
void* Allocate(std::size_t size, std::size_t alignment) {
    // new must return a non-null pointer even for zero bytes, which malloc(0) does not promise.
    if (size == 0) size = 1;
    // Marks the malloc below as the game's even between EnterDriver and LeaveDriver; cleared right
    // after, so that the driver's own mallocs are still told apart.
    inNew = true;
    // Plain new passes alignment 0 and takes the malloc branch. aligned_alloc is given a multiple
    // of the alignment: 100 bytes at 64 become (100 + 63) / 64 * 64 = 128.
    void* block = alignment <= alignof(std::max_align_t)
                      ? std::malloc(size)
                      : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    inNew = false;
    return BRAKMOOR_COUNT_MALLOC ? block : Counted(block);
}

void Free(void* block) {
    // With malloc counting on, the free called below is the replacement that uncounts, so doing it
    // here as well would subtract the block twice.
    if (!BRAKMOOR_COUNT_MALLOC && block) UncountBlock(block);
    std::free(block);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* block = Allocate(size, alignment)) return block;
    throw std::bad_alloc();
}

}  // namespace

int64_t HeapCounter::allocations() { return allocationCount.load(std::memory_order_relaxed); }
int64_t HeapCounter::driverAllocations() { return driverAllocationCount.load(std::memory_order_relaxed); }
void HeapCounter::EnterDriver() { ++driverDepth; }
// An unmatched call leaves the depth at 0; a negative depth would swallow the next EnterDriver.
void HeapCounter::LeaveDriver() {
    if (driverDepth > 0) --driverDepth;
}
int64_t HeapCounter::liveBytes() { return bytesInUse.load(std::memory_order_relaxed); }
int64_t HeapCounter::peakBytes() { return mostBytesInUse.load(std::memory_order_relaxed); }

}  // namespace brakmoor

#if BRAKMOOR_COUNT_MALLOC
// Without sanitizers (which own malloc) the executable replaces malloc too, so the C
// libraries' blocks (SDL, SDL_mixer, curl, the GL driver) are counted with the game's.
extern "C" {
// glibc's own entry points; going through malloc here would make the replacements call themselves.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) { return brakmoor::Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return brakmoor::Counted(__libc_calloc(count, size)); }
void* realloc(void* block, std::size_t size) {
    // The old block may be gone after the call, so its bytes come off first.
    if (block) brakmoor::UncountBlock(block);
    // With size 0 glibc frees the block and returns null, so nothing is added back below.
    void* moved = __libc_realloc(block, size);
    if (moved) {
        brakmoor::CountBlock(moved);
    } else if (block && size != 0) {
        brakmoor::CountBlock(block);  // failed: the old block is still the caller's
    }
    return moved;
}
// aligned_alloc and posix_memalign both end here, so their blocks are counted once.
void* memalign(std::size_t alignment, std::size_t size) { return brakmoor::Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* block = memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}
void free(void* block) {
    if (!block) return;
    brakmoor::UncountBlock(block);
    __libc_free(block);
}
}
#endif

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return brakmoor::AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return brakmoor::AllocateOrThrow(size, 0); }
// The nothrow forms hand back Allocate's null instead of throwing.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return brakmoor::Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return brakmoor::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return brakmoor::AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return brakmoor::AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return brakmoor::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return brakmoor::Allocate(size, static_cast<std::size_t>(alignment));
}
// The delete forms ignore size and alignment: free needs only the pointer, also for blocks from
// aligned_alloc.
void operator delete(void* block) noexcept { brakmoor::Free(block); }
void operator delete[](void* block) noexcept { brakmoor::Free(block); }
void operator delete(void* block, std::size_t) noexcept { brakmoor::Free(block); }
void operator delete[](void* block, std::size_t) noexcept { brakmoor::Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { brakmoor::Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { brakmoor::Free(block); }
void operator delete(void* block, std::align_val_t) noexcept { brakmoor::Free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { brakmoor::Free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { brakmoor::Free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { brakmoor::Free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { brakmoor::Free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { brakmoor::Free(block); }
#pragma GCC diagnostic pop
