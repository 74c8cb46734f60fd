#pragma once
// Base of scene objects and components: a slot in the handle table, so that
// Ref<T> can tell a live object from one that was destroyed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

struct Handle {
    uint32_t index = 0;  // 0 is the null handle
    uint32_t generation = 0;
    friend constexpr bool operator==(const Handle&, const Handle&) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    Handle handle() const { return handle_; }

    // Objects come from recycled blocks: one made and destroyed during play (a one-shot
    // sound) takes nothing from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

private:
    Handle handle_;
};

// Slots of every live Object. A slot's generation grows when its object dies, so an
// old handle to the slot never reaches the next object placed there.
class ObjectTable {
public:
    // Inline: every Ref lookup goes through it.
    static ObjectTable& Global() {
        static ObjectTable table;
        return table;
    }

    Handle Add(Object* object);
    void Remove(Handle handle);
    Object* Get(Handle handle) const {
        if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }
    size_t liveCount() const { return live_; }
    // Grows with every removal: a walk that saw no change need not look itself up again.
    uint64_t removals() const { return removals_; }

private:
    ObjectTable();
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    uint64_t removals_ = 0;
};

}  // namespace brakmoor
