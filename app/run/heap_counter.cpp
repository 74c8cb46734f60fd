/*
 * Replaces the global new and delete operators so that their blocks pass through Allocate and
 * Free, which keep the process's counts. Both ask malloc for the block's usable size, so what one
 * adds the other subtracts, and no size has to be stored beside the block. The counters are
 * relaxed atomics: each total is exact, but they order no other memory, and reading two of them
 * gives no common snapshot.
 */
#include "app/run/heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace brakmoor {
namespace {

// Counters of the process: the allocation functions are global by nature.
std::atomic<int64_t> allocationCount{0};
// Initialised at compile time, so static constructors that allocate early find it ready. It counts
// usable bytes, which can exceed the bytes asked for.
std::atomic<int64_t> bytesInUse{0};
std::atomic<int64_t> mostBytesInUse{0};

// Returns null on failure and then counts nothing. The plain operators pass alignment 0, which
// selects malloc.
void* Allocate(std::size_t size, std::size_t alignment) {
    // operator new must give a non-null pointer even for size 0, while malloc(0) may return null.
    if (size == 0) size = 1;
    // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at 64
    // become 163 / 64 * 64 = 128.
    void* block = alignment <= alignof(std::max_align_t)
                      ? std::malloc(size)
                      : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!block) return nullptr;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const auto bytes = static_cast<int64_t>(malloc_usable_size(block));
    const int64_t now = bytesInUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t peak = mostBytesInUse.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this thread stores its figure or
    // another has stored one at least as high.
    while (now > peak && !mostBytesInUse.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return block;
}

void Free(void* block) {
    if (!block) return;
    // The size has to be read before the block is freed.
    bytesInUse.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* block = Allocate(size, alignment)) return block;
    throw std::bad_alloc();
}

}  // namespace

int64_t HeapCounter::allocations() { return allocationCount.load(std::memory_order_relaxed); }
int64_t HeapCounter::liveBytes() { return bytesInUse.load(std::memory_order_relaxed); }
int64_t HeapCounter::peakBytes() { return mostBytesInUse.load(std::memory_order_relaxed); }

}  // namespace brakmoor

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return brakmoor::AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return brakmoor::AllocateOrThrow(size, 0); }
// The nothrow forms return Allocate's null as it is; an exception leaving a noexcept function
// would end the process.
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
void operator delete(void* block) noexcept { brakmoor::Free(block); }
void operator delete[](void* block) noexcept { brakmoor::Free(block); }
// The size passed in is ignored, since Free must subtract the usable size that Allocate added.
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
