/*
 * Owns the game objects and drives their components' callbacks. Add lists a component for the
 * updates its type has, QueueStart queues its Start, and the update walks pass over it until
 * RunStarts has set started_. Destruction is queued, then carried out by RunDestroys, or done at
 * once by DestroyNow. Objects and components remember their slot, so removal needs no search: it
 * leaves a null that a later compaction closes, rewriting the slots that move.
 */
#include "engine/core/world.h"

#include "engine/core/close_holes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

#include <algorithm>

namespace brakmoor {

World::World() {
    objects_.reserve(4096);
    update_.reserve(2048);
    lateUpdate_.reserve(512);
    fixedUpdate_.reserve(512);
    starts_.reserve(512);
    startsRunning_.reserve(512);
    destroys_.reserve(256);
    destroysDue_.reserve(256);
}

// Runs the remaining OnDisable and OnDestroy callbacks while the lists they may reach still exist.
World::~World() { DestroyAll(); }

GameObject* World::NewObject(std::string_view name, int scene) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(name, scene)));
    GameObject* object = objects_.back().get();
    object->worldSlot_ = objects_.size() - 1;
    return object;
}

// A negative slot means the component is not in that list, so adding it twice leaves one entry.
void World::Add(Component& component) {
    const TypeInfo& type = component.GetType();
    if (type.hasUpdate && component.updateSlot_ < 0) {
        component.updateSlot_ = static_cast<int>(update_.size());
        update_.push_back(&component);
    }
    if (type.hasLateUpdate && component.lateUpdateSlot_ < 0) {
        component.lateUpdateSlot_ = static_cast<int>(lateUpdate_.size());
        lateUpdate_.push_back(&component);
    }
    if (type.hasFixedUpdate && component.fixedUpdateSlot_ < 0) {
        component.fixedUpdateSlot_ = static_cast<int>(fixedUpdate_.size());
        fixedUpdate_.push_back(&component);
    }
}

// Entries are nulled, not erased, so a walk in progress keeps its place and every other
// component's slot stays right.
void World::Remove(Component& component) {
    auto clear = [](List& list, int& slot) {
        if (slot < 0) return;
        list[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
    };
    clear(update_, component.updateSlot_);
    clear(lateUpdate_, component.lateUpdateSlot_);
    clear(fixedUpdate_, component.fixedUpdateSlot_);
    listsHaveHoles_ = true;
}

void World::Compact(List& list, int Component::*slot) {
    CloseHoles(list, [slot](Component& component, int place) { component.*slot = place; });
}

void World::CompactLists() {
    // walking_ is a count, not a flag: when a walk ends inside another, the outer one still holds
    // an index into a list, and closing holes then would make it skip components.
    if (!listsHaveHoles_ || walking_ > 0) return;
    Compact(update_, &Component::updateSlot_);
    Compact(lateUpdate_, &Component::lateUpdateSlot_);
    Compact(fixedUpdate_, &Component::fixedUpdateSlot_);
    listsHaveHoles_ = false;
}

void World::QueueStart(Component& component) {
    if (component.startQueued_) return;
    component.startQueued_ = true;
    starts_.emplace_back(&component);
}

void World::RunStarts() {
    // Starts may create objects whose Start must also come before their first Update.
    while (!starts_.empty()) {
        // After the swap, a Start that queues others appends to starts_, not to the vector being
        // walked. The outer loop then takes those too, so a chain of Starts runs to its end within
        // this call.
        startsRunning_.swap(starts_);
        for (const Ref<Component>& ref : startsRunning_) {
            Component* component = ref.Get();
            if (!component) continue;
            // Cleared even when the Start is then skipped, so a component that is not live now can
            // be queued again later.
            component->startQueued_ = false;
            if (component->started_ || !component->live_) continue;
            // Set before the call, so a component queued again from within its own Start is not
            // started twice.
            component->started_ = true;
            component->Start();
        }
        startsRunning_.clear();
    }
}

// The four walks (fixed, normal, paused and late updates) are written out so each is a plain virtual call per component.
// A component made during a walk waits for its Start, at the head of the next frame.
void World::RunUpdates() {
    ++walking_;
    // The count is taken first, so components added by an Update are not reached in this walk. The
    // list is indexed because such an addition may reallocate it, which would invalidate an
    // iterator.
    const size_t count = update_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = update_[i];
        if (component && component->started_) component->Update();
    }
    --walking_;
    CompactLists();
}

// Filters the same list that RunUpdates walks, so pausing moves no component from one list to
// another.
void World::RunPausedUpdates() {
    ++walking_;
    const size_t count = update_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = update_[i];
        if (component && component->started_ && component->updatesWhilePaused_) component->Update();
    }
    --walking_;
    CompactLists();
}

void World::RunLateUpdates() {
    ++walking_;
    const size_t count = lateUpdate_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = lateUpdate_[i];
        if (component && component->started_) component->LateUpdate();
    }
    --walking_;
    CompactLists();
}

void World::RunFixedUpdates() {
    ++walking_;
    const size_t count = fixedUpdate_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = fixedUpdate_[i];
        if (component && component->started_) component->FixedUpdate();
    }
    --walking_;
    CompactLists();
}

void World::QueueDestroy(GameObject& object, double atTime) {
    // An object due now is marked at once, before RunDestroys gets to it. At time 10, a request
    // for 10 sets the mark here, while one for 12 leaves it unset until RunDestroys finds it due.
    if (atTime <= Engine::Instance().time().time + 1e-6) object.destroyPending_ = true;
    destroys_.push_back({&object, nullptr, atTime});
}

void World::QueueDestroy(Component& component, double atTime) {
    if (&component == component.gameObject()->transform()) {
        QueueDestroy(*component.gameObject(), atTime);  // a Transform goes with its object
        return;
    }
    destroys_.push_back({nullptr, &component, atTime});
}

int World::RunDestroys(double now) {
    if (destroys_.empty()) {
        CompactObjects();  // holes left by objects torn down outside the queue
        return 0;
    }
    destroysDue_.clear();
    size_t kept = 0;
    // Splits the queue in place, keeping the order on both sides. With now = 2 and times 1, 5, 2,
    // the entries for 1 and 2 go to destroysDue_, 5 moves to index 0 and the queue shrinks to one.
    // Requests made by callbacks below land in destroys_ and wait for the next call.
    for (PendingDestroy& pending : destroys_) {
        if (pending.atTime <= now + 1e-6) {
            destroysDue_.push_back(pending);
        } else {
            destroys_[kept++] = pending;
        }
    }
    destroys_.resize(kept);
    int destroyed = 0;
    // All due objects are marked before the first is torn down, so its callbacks already see the
    // others as pending.
    for (const PendingDestroy& pending : destroysDue_) {
        if (GameObject* object = pending.object.Get()) object->destroyPending_ = true;
    }
    for (const PendingDestroy& pending : destroysDue_) {
        // The reference is read again here because an earlier entry may have taken this object
        // with it, as a child or as a duplicate request. A destroyed tree counts as one, and
        // single components are not counted.
        if (GameObject* object = pending.object.Get()) {
            DestroyNow(*object);
            ++destroyed;
        } else if (Component* component = pending.component.Get()) {
            DestroyNow(*component);
        }
    }
    destroysDue_.clear();
    CompactObjects();
    return destroyed;
}

// Children come before their parent, and components that never awoke get no OnDestroy.
void World::CallOnDestroy(GameObject& object) {
    Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i) CallOnDestroy(*transform->GetChild(i)->gameObject());
    for (int i = 0; i < object.componentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        if (component->awakened_) component->OnDestroy();
    }
}

void World::MarkDestroying(GameObject& object) {
    object.destroying_ = true;
    Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i) MarkDestroying(*transform->GetChild(i)->gameObject());
}

void World::DestroyNow(GameObject& object) {
    if (object.destroying_) return;  // already on its way out (a callback destroyed it again)
    // Marks the whole subtree before any callback runs, so a callback that destroys one of these
    // objects returns at the check above. Memory goes last, so the callbacks can still reach the
    // whole tree.
    MarkDestroying(object);
    object.UpdateActiveInHierarchy(false);  // OnDisable and routines stop, subtree included
    CallOnDestroy(object);
    object.transform()->Detach();
    Free(object);
}

void World::Free(GameObject& object) {
    Transform* transform = object.transform();
    // Children go first, as the list being walked belongs to this object's transform. Components
    // leave the update lists before the object is freed, or the next walk would call through
    // dangling pointers.
    for (int i = 0; i < transform->childCount(); ++i) Free(*transform->GetChild(i)->gameObject());
    for (int i = 0; i < object.componentCount(); ++i) Remove(*object.GetComponentAt(i));
    objectsHaveHoles_ = true;
    objects_[object.worldSlot_].reset();
}

void World::DestroyNow(Component& component) {
    GameObject* object = component.gameObject();
    object->DeactivateComponent(component);
    Engine::Instance().routines().StopAll(component);
    if (component.awakened_) component.OnDestroy();
    Remove(component);
    object->RemoveComponent(component);
}

void World::CompactObjects() {
    if (!objectsHaveHoles_) return;
    // Closes the holes in creation order. With A, null, C, the last moves to slot 1 and the list
    // shrinks to two. Only the owning pointers move, so the objects keep their addresses.
    size_t kept = 0;
    for (auto& object : objects_) {
        if (!object) continue;
        object->worldSlot_ = kept;
        if (&objects_[kept] != &object) objects_[kept] = std::move(object);
        ++kept;
    }
    objects_.resize(kept);
    objectsHaveHoles_ = false;
}

void World::DestroyScene(int scene) {
    // The size is read on each pass because callbacks may create objects, and those are visited
    // too. Only roots are picked, since children go with them.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (object && object->scene_ == scene && !object->transform()->parent() && !object->destroying_) {
            DestroyNow(*object);
        }
    }
    CompactObjects();
}

void World::DestroyAll() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (object && !object->transform()->parent()) DestroyNow(*object);
    }
    CompactObjects();
}

void World::Activate(GameObject& root) {
    const Transform* parent = root.transform()->parent();
    // A root without a parent counts as having an active one; under an inactive parent the tree
    // gets false.
    root.UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

void World::MoveToScene(GameObject& root, int scene) {
    // Each object carries its own scene number, so a child that later becomes a root is still
    // found by DestroyScene.
    root.scene_ = scene;
    Transform* transform = root.transform();
    for (int i = 0; i < transform->childCount(); ++i) MoveToScene(*transform->GetChild(i)->gameObject(), scene);
}

}  // namespace brakmoor
