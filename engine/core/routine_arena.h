#pragma once
// Recycles coroutine frames by size class, so routines started during play reuse
// memory instead of calling the heap.

#include <cstddef>
#include <vector>

namespace brakmoor {

class RoutineArena {
public:
    static RoutineArena& Global();
    void* Allocate(std::size_t size);
    void Free(void* block, std::size_t size);
    size_t heapAllocations() const { return heapAllocations_; }

private:
    RoutineArena() = default;
    ~RoutineArena();
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are recycled
    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* free_[kClasses] = {};
    std::vector<void*> chunks_;
    size_t heapAllocations_ = 0;
};

}  // namespace brakmoor
