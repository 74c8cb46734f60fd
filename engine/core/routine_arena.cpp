/*
 * Keeps a free list for each 64-byte size class and serves a request by popping its head. An empty
 * list is refilled with a chunk of 16 blocks. Free pushes a block back on its list, and chunks
 * return to the heap when the arena is destroyed.
 */
#include "engine/core/routine_arena.h"

#include <cstdlib>
#include <new>

namespace brakmoor {

RoutineArena& RoutineArena::Global() {
    static RoutineArena arena;
    return arena;
}

RoutineArena::~RoutineArena() {
    for (void* chunk : chunks_) std::free(chunk);
}

void* RoutineArena::Allocate(std::size_t size) {
    // Rounds up: 100 bytes gives 163 / 64 = 2, a 128-byte block. Class 63, up to 4032 bytes, is
    // the largest recycled.
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
    if (sizeClass >= kClasses) {
        ++heapAllocations_;
        return ::operator new(size);
    }
    if (!free_[sizeClass]) {
        // Carve a chunk of 16 blocks of this class.
        const std::size_t blockSize = sizeClass * kGranule;
        constexpr int kBlocks = 16;
        auto* chunk = static_cast<char*>(std::malloc(blockSize * kBlocks));
        if (!chunk) throw std::bad_alloc();
        ++heapAllocations_;
        chunks_.push_back(chunk);
        for (int i = 0; i < kBlocks; ++i) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + static_cast<std::size_t>(i) * blockSize);
            block->next = free_[sizeClass];
            free_[sizeClass] = block;
        }
    }
    FreeBlock* block = free_[sizeClass];
    free_[sizeClass] = block->next;
    return block;
}

// size must be the one given to Allocate, as it alone picks the list or the heap.
void RoutineArena::Free(void* block, std::size_t size) {
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule;
    if (sizeClass >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_[sizeClass];
    free_[sizeClass] = freed;
}

}  // namespace brakmoor
