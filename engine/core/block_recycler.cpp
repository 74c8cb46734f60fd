/*
 * Hands out small blocks from free lists kept per size and takes them back without returning them
 * to the heap. Allocate and Free both work out the size class from the byte count; no header is
 * stored, so a block has to be freed with the size it was allocated with. An empty list is
 * refilled by one malloc split into kBlocksPerChunk blocks, and chunks stay allocated until the
 * recycler is destroyed.
 */
#include "engine/core/block_recycler.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BRAKMOOR_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define BRAKMOOR_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define BRAKMOOR_POISON(block, size) ((void)(block), (void)(size))
#define BRAKMOOR_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

namespace brakmoor {

// Never destroyed: objects and routines of static lifetime may still be freed at exit.
BlockRecycler& BlockRecycler::Global() {
    static BlockRecycler* recycler = new BlockRecycler;
    return *recycler;
}

BlockRecycler& BlockRecycler::RoutineFrames() {
    static BlockRecycler* recycler = new BlockRecycler(64, 64);
    return *recycler;
}

BlockRecycler::BlockRecycler(std::size_t granule, std::size_t classes)
    : granule_(std::max(granule, sizeof(FreeBlock))), free_(classes, nullptr) {}

BlockRecycler::~BlockRecycler() {
    for (void* chunk : chunks_) std::free(chunk);
}

void* BlockRecycler::Allocate(std::size_t size) {
    // Rounds up to whole granules: with the default 32, a request for 33 bytes gives class 2, a
    // 64-byte block. With 64 classes the last list is class 63, so 2016 bytes is the largest
    // recycled size.
    const std::size_t sizeClass = (size + granule_ - 1) / granule_;
    if (sizeClass >= free_.size()) {
        ++heapAllocations_;
        return ::operator new(size);
    }
    // Size 0 has its own list, class 0, but its blocks are still one granule long so that the link
    // fits.
    const std::size_t blockSize = (sizeClass ? sizeClass : 1) * granule_;
    if (!free_[sizeClass]) {
        auto* chunk = static_cast<char*>(std::malloc(blockSize * kBlocksPerChunk));
        if (!chunk) throw std::bad_alloc();
        ++heapAllocations_;
        chunks_.push_back(chunk);
        for (int i = 0; i < kBlocksPerChunk; ++i) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + static_cast<std::size_t>(i) * blockSize);
            block->next = free_[sizeClass];
            free_[sizeClass] = block;
            // The first bytes stay unpoisoned because they hold the next link while the block is
            // free.
            BRAKMOOR_POISON(reinterpret_cast<char*>(block) + sizeof(FreeBlock), blockSize - sizeof(FreeBlock));
        }
    }
    FreeBlock* block = free_[sizeClass];
    BRAKMOOR_UNPOISON(block, blockSize);
    free_[sizeClass] = block->next;
    return block;
}

void BlockRecycler::Free(void* block, std::size_t size) {
    if (!block) return;
    const std::size_t sizeClass = (size + granule_ - 1) / granule_;
    if (sizeClass >= free_.size()) {
        ::operator delete(block);
        return;
    }
    const std::size_t blockSize = (sizeClass ? sizeClass : 1) * granule_;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_[sizeClass];
    free_[sizeClass] = freed;
    BRAKMOOR_POISON(reinterpret_cast<char*>(freed) + sizeof(FreeBlock), blockSize - sizeof(FreeBlock));
}

}  // namespace brakmoor
