/*
 * Gives each Object a table slot on construction and takes it back on destruction, with the memory
 * drawn from a block recycler. Freed slots are reused last in, first out, and the generation kept
 * in the slot tells a new occupant from the old one.
 */
#include "engine/core/object.h"

#include "engine/core/block_recycler.h"

#include <cassert>

namespace brakmoor {

Object::Object() : handle_(ObjectTable::Global().Add(this)) {}

Object::~Object() { ObjectTable::Global().Remove(handle_); }

void* Object::operator new(std::size_t size) { return BlockRecycler::Global().Allocate(size); }

void Object::operator delete(void* block, std::size_t size) { BlockRecycler::Global().Free(block, size); }

ObjectTable::ObjectTable() {
    slots_.reserve(4096);
    slots_.emplace_back();  // index 0 stays null
}

Handle ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].object = object;
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectTable::Remove(Handle handle) {
    assert(Get(handle) != nullptr && "Removing an object that is not in the table");
    Slot& slot = slots_[handle.index];
    slot.object = nullptr;
    // Skips 0 on wrap: 4294967295 is followed by 1, so a default Handle's generation never matches
    // a slot.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(handle.index);
    --live_;
    ++removals_;
}

}  // namespace brakmoor
