/*
 * Sends a test binary's global new and delete through malloc and free, and counts allocations
 * while a flag is up. The macro defines the operators, which get their memory from Allocate;
 * AllocationCount zeroes the counter and raises the flag, and Stop or the destructor lowers it.
 * Flag and counter are shared by the whole process, so allocations on other threads count too, and
 * two overlapping AllocationCount objects would disturb each other. Direct calls to malloc are not
 * counted.
 */
#pragma once
// Replaces the global allocation functions of one test binary so a test can count heap
// allocations over a stretch of frames. Put BRAKMOOR_COUNT_ALLOCATIONS() in exactly one
// source file of a test executable of its own; then:
//   AllocationCount count;   // counting starts
//   game.Step(1000);
//   EXPECT_EQ(count.Stop(), 0);

#include <atomic>
#include <cstdlib>
#include <new>

namespace brakmoor::allocation_detail {
// Being inline, the flag is one object across all source files that include this header. It is
// constant-initialised, so allocations made by static constructors before main already find it
// false.
inline std::atomic<bool> counting{false};
// Counts allocations only, not bytes; freeing a block does not lower it.
inline std::atomic<long> count{0};
// Returns null when memory runs out and leaves the reaction to the operators: the throwing ones
// raise bad_alloc, the nothrow ones pass the null on. Ordinary new passes alignment 0, which
// selects malloc.
inline void* Allocate(std::size_t size, std::size_t alignment) {
    // Relaxed order is enough because only the number matters; no other data is handed between
    // threads through it.
    if (counting.load(std::memory_order_relaxed)) count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing operators would take for a failure, while new
    // must return a real pointer even for size 0.
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 64 become (100 + 63) / 64 * 64 = 128. Blocks from here and from malloc
    // are both released with free, so the delete operators need not tell them apart.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
}  // namespace brakmoor::allocation_detail

namespace brakmoor {
class AllocationCount {
public:
    AllocationCount() {
        // Zeroed before the flag goes up, so the count starts clean and nothing counted afterwards
        // is wiped out.
        allocation_detail::count = 0;
        allocation_detail::counting = true;
    }
    // Ends counting when a test leaves early without calling Stop, for example through a failed
    // assertion. After Stop it changes nothing.
    ~AllocationCount() { allocation_detail::counting = false; }
    // The flag goes down before the count is read, so what the test allocates afterwards, such as
    // a failure message, stays out of the result.
    long Stop() {
        allocation_detail::counting = false;
        return allocation_detail::count.load();
    }
};
}  // namespace brakmoor

// The replacements pair malloc with free on purpose.
#define BRAKMOOR_COUNT_ALLOCATIONS()                                                                           \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmismatched-new-delete\"")              \
    void* operator new(std::size_t size) {                                                                     \
        if (void* block = ::brakmoor::allocation_detail::Allocate(size, 0)) return block;                      \
        throw std::bad_alloc();                                                                                \
    }                                                                                                          \
    void* operator new[](std::size_t size) { return operator new(size); }                                     \
    void* operator new(std::size_t size, const std::nothrow_t&) noexcept {                                     \
        return ::brakmoor::allocation_detail::Allocate(size, 0);                                               \
    }                                                                                                          \
    void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {                                   \
        return ::brakmoor::allocation_detail::Allocate(size, 0);                                               \
    }                                                                                                          \
    void* operator new(std::size_t size, std::align_val_t alignment) {                                         \
        if (void* block = ::brakmoor::allocation_detail::Allocate(size, static_cast<std::size_t>(alignment)))  \
            return block;                                                                                      \
        throw std::bad_alloc();                                                                                \
    }                                                                                                          \
    void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); } \
    void operator delete(void* block) noexcept { std::free(block); }                                           \
    void operator delete[](void* block) noexcept { std::free(block); }                                         \
    void operator delete(void* block, std::size_t) noexcept { std::free(block); }                              \
    void operator delete[](void* block, std::size_t) noexcept { std::free(block); }                            \
    void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }                    \
    void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }                  \
    void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }                         \
    void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }                       \
    void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }            \
    void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }          \
    _Pragma("GCC diagnostic pop")
