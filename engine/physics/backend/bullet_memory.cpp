#include "engine/physics/backend/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <new>

namespace brakmoor::physics_detail {
namespace {

constexpr size_t kGranule = 16;
constexpr size_t kClasses = 64;  // up to 1 KiB
constexpr size_t kHeader = 16;   // keeps the block 16-byte aligned
constexpr uint32_t kLarge = 0xFFFFFFFFu;

struct FreeBlock {
    FreeBlock* next;
};

std::array<FreeBlock*, kClasses>& FreeLists() {
    static std::array<FreeBlock*, kClasses> lists{};
    return lists;
}

// Runs at start-up, before any Bullet object is made by this process.
const bool installed = InstallBulletMemory();

}  // namespace

namespace {

// A new block of the class that serves size, with its header, not taken from the lists.
void* AllocateFresh(size_t size) {
    const size_t granules = (size + kGranule - 1) / kGranule;
    auto* raw = static_cast<unsigned char*>(::operator new(kHeader + granules * kGranule));
    *reinterpret_cast<uint32_t*>(raw) = static_cast<uint32_t>(granules);
    return raw;
}

}  // namespace

void* AllocateBulletBlock(size_t size) {
    const size_t granules = (size + kGranule - 1) / kGranule;
    if (granules == 0 || granules >= kClasses) {
        auto* raw = static_cast<unsigned char*>(::operator new(kHeader + size));
        *reinterpret_cast<uint32_t*>(raw) = kLarge;
        return raw + kHeader;
    }
    FreeBlock*& head = FreeLists()[granules];
    unsigned char* raw = nullptr;
    if (head) {
        raw = reinterpret_cast<unsigned char*>(head);
        head = head->next;
    } else {
        raw = static_cast<unsigned char*>(::operator new(kHeader + granules * kGranule));
    }
    *reinterpret_cast<uint32_t*>(raw) = static_cast<uint32_t>(granules);
    return raw + kHeader;
}

void FreeBulletBlock(void* block) {
    if (!block) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    const uint32_t granules = *reinterpret_cast<uint32_t*>(raw);
    if (granules == kLarge) {
        ::operator delete(raw);
        return;
    }
    auto* free = reinterpret_cast<FreeBlock*>(raw);
    free->next = FreeLists()[granules];
    FreeLists()[granules] = free;
}

void ReserveBulletBlocks(size_t size, int alignment, int count) {
    // What btAlignedAlloc asks of the installed allocator: room to align and a pointer back.
    const size_t asked = size + sizeof(void*) + static_cast<size_t>(alignment - 1);
    if ((asked + kGranule - 1) / kGranule >= kClasses) return;  // large blocks are never kept
    for (int i = 0; i < count; ++i) FreeBulletBlock(static_cast<unsigned char*>(AllocateFresh(asked)) + kHeader);
}

bool InstallBulletMemory() {
    (void)installed;
    // Blocks of every size up front (about 570 KiB): Bullet grows its lists when a step
    // has more islands, pairs or contacts than any before, and a busier step late in play
    // then takes them from here, not from the heap. The small sizes (pair algorithms,
    // manifold arrays) come and go with every new contact, so more of them are kept.
    constexpr size_t kSmallGranules = 16;  // up to 256 bytes
    constexpr int kReservedSmall = 128;
    constexpr int kReservedLarge = 8;
    for (size_t granules = 1; granules < kClasses; ++granules) {
        const int reserved = granules <= kSmallGranules ? kReservedSmall : kReservedLarge;
        for (int i = 0; i < reserved; ++i) {
            FreeBulletBlock(static_cast<unsigned char*>(AllocateFresh(granules * kGranule)) + kHeader);
        }
    }
    btAlignedAllocSetCustom(&AllocateBulletBlock, &FreeBulletBlock);
    return true;
}

}  // namespace brakmoor::physics_detail
