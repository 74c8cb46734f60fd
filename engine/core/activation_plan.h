#pragma once
// The subtree of an object switched on and off again and again (a pooled instance),
// flattened in walk order: switching it reads two arrays instead of chasing every
// object's child and component lists. Built from the live tree; stale as soon as the
// tree's shape changes (the root's structure count moves), then built again.

#include "engine/core/block_recycler.h"
#include "engine/core/object.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class Component;
class GameObject;
class Transform;
class TypeInfo;

struct ActivationPlan {
    struct Entry {
        GameObject* object;
        Transform* transform;
        Handle handle;        // tells whether the object still lives after a callback
        uint32_t parent;      // entry of the parent (the root's is 0, unused)
        uint32_t end;         // one past the last entry of its subtree
        uint32_t firstComponent;
        uint32_t componentCount;
    };
    std::vector<Entry, RecycledAllocator<Entry>> objects;  // depth first, the root at 0
    struct Part {
        Component* component;
        const TypeInfo* type;  // asked once, at build
    };
    std::vector<Part, RecycledAllocator<Part>> components;
    uint32_t structure = 0;  // the root's structure count it was built at
    bool built = false;
    bool walking = false;  // a callback switching the root again walks the live tree

    void Build(GameObject& root);

    static void* operator new(std::size_t size) { return BlockRecycler::Global().Allocate(size); }
    static void operator delete(void* block, std::size_t size) { BlockRecycler::Global().Free(block, size); }
};

}  // namespace brakmoor
