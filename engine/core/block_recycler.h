#pragma once
// Recycles small blocks by size class: scene objects, components and routine frames made
// and destroyed during play (one-shot sounds) reuse memory instead of calling the heap. Main thread
// only, like everything that makes objects. Freed blocks are poisoned under ASan, so a
// use after Destroy is still reported until the block is handed out again.

#include <cstddef>
#include <memory>
#include <vector>

namespace brakmoor {

class BlockRecycler {
public:
    // The recycler behind every Object and their small lists; lives for the process.
    static BlockRecycler& Global();
    // The one behind routine frames, which run larger.
    static BlockRecycler& RoutineFrames();

    // Blocks of up to granule * classes bytes are recycled; larger ones come from the heap.
    explicit BlockRecycler(std::size_t granule = 32, std::size_t classes = 64);
    ~BlockRecycler();
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;

    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size);
    // Chunks and large blocks taken from the heap so far.
    size_t heapAllocations() const { return heapAllocations_; }

private:
    static constexpr int kBlocksPerChunk = 16;
    struct FreeBlock {
        FreeBlock* next;
    };
    const std::size_t granule_;
    std::vector<FreeBlock*> free_;  // by size class
    std::vector<void*> chunks_;
    size_t heapAllocations_ = 0;
};

// A standard allocator over BlockRecycler::Global(), for the small lists objects own.
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockRecycler::Global().Allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) { BlockRecycler::Global().Free(block, n * sizeof(T)); }
    friend bool operator==(const RecycledAllocator&, const RecycledAllocator&) { return true; }
};

}  // namespace brakmoor
