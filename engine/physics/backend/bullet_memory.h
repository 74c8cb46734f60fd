#pragma once
// Where Bullet's memory comes from: small blocks are kept on free lists by size and
// reused, larger ones come from operator new. Bullet frees and takes broadphase nodes
// whenever a proxy moves between its static and moving trees (a static collider moved)
// or leaves and enters the world (a pooled object going and coming back); with the
// lists that churn stays off the heap. Blocks
// on the lists are kept until the process ends; each size starts with some reserved.
// Bullet runs on the game thread only.

#include <cstddef>

namespace brakmoor::physics_detail {

void* AllocateBulletBlock(size_t size);
void FreeBulletBlock(void* block);
// Installs the two as Bullet's allocator; must run before any Bullet object exists.
bool InstallBulletMemory();
// Puts count more blocks on the list that serves btAlignedAlloc(size, alignment), so
// that many more of those can be live at once without the heap.
void ReserveBulletBlocks(size_t size, int alignment, int count);

}  // namespace brakmoor::physics_detail
