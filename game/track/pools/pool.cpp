/*
 * Implements the shared life cycle of pooled instances. all_ lists what the pool owns and free_
 * the part ready to hand out; an instance that is out is in the first list only. Taking pops from
 * free_ or makes a new instance, places it and runs the subclass's HandOut, while releasing checks
 * ownership, runs HandBack and pushes it back.
 */
#include "game/track/pools/pool.h"

#include "engine/core/log.h"

#include <algorithm>

namespace brakmoor {
namespace {
// By handle: a live instance's handle is its alone, and no lookup per entry.
bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* instance) {
    const Handle handle = instance->handle();
    return std::any_of(list.begin(), list.end(),
                       [&](const Ref<GameObject>& entry) { return entry.handle() == handle; });
}
}  // namespace

void Pool::Awake() { Fill(_initialCount); }

void Pool::Fill(int count) {
    if (!_prefab) {
        if (count > 0) Log::ErrorFor(this, "pool has no template to fill from");
        return;
    }
    // The clamp matters: a negative count cast to size_t would become a huge reservation.
    free_.reserve(free_.size() + static_cast<size_t>(std::max(count, 0)));
    all_.reserve(all_.size() + static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        GameObject* instance = Make();
        if (!instance) return;
        // One full hand-out and hand-back leaves a new instance in the same state as a returned
        // one before it enters the free stack.
        HandOut(*instance);
        HandBack(*instance);
        free_.emplace_back(instance);
    }
}

void Pool::Adopt(GameObject& instance) {
    // Nothing here checks for an instance already listed, so callers must adopt each object once.
    all_.emplace_back(&instance);
    instance.PlanActivation();
    HandOut(instance);
    HandBack(instance);
    free_.emplace_back(&instance);
}

Transform* Pool::newInstanceParent() const { return transform(); }

GameObject* Pool::Make() {
    const GameObject* source = _prefab.Get();
    if (!source) return nullptr;
    GameObject* instance = Instantiate(*source, newInstanceParent());
    instance->SetName(source->name());
    // Switched on and off for the whole run: SetActive walks a flat plan of it.
    instance->PlanActivation();
    all_.emplace_back(instance);
    // An instance is in free_ at most once, so the capacity of all_ is enough for it.
    free_.reserve(all_.capacity());  // hand-backs never grow the free stack
    OnMade(*instance);
    return instance;
}

GameObject* Pool::Pop(const Vector3& position) {
    // An instance destroyed from outside (its scene went) is dropped, not handed out.
    while (!free_.empty()) {
        GameObject* top = free_.back().Get();
        free_.pop_back();
        if (top) return top;
    }
    if (!_prefab) {
        Log::ErrorFor(this, "{}{} (and has no template)", poolName(), emptyLine());
        return nullptr;
    }
    Log::WarningFor(this, "{}{}", poolName(), emptyLine());
    GameObject* made = Make();
    if (made) made->transform()->SetPosition(position);
    return made;
}

GameObject* Pool::TakeInstance(const Vector3& position) {
    GameObject* instance = Pop(position);
    if (!instance) return nullptr;
    // Placed before the hand-out step, so whatever that step triggers sees the new position.
    instance->transform()->SetPosition(position);
    HandOut(*instance);
    return instance;
}

GameObject* Pool::TakeInstance(const Vector3& position, const Quaternion& rotation) {
    GameObject* instance = Pop(position);
    if (!instance) return nullptr;
    instance->transform()->SetPositionAndRotation(position, rotation);
    HandOut(*instance);
    return instance;
}

bool Pool::ReleaseObject(GameObject* instance) {
    // The free test comes before the ownership test, so a repeated release is refused silently and
    // only a foreign instance is warned about.
    if (!instance || IsFree(instance)) return false;
    if (!Owns(instance)) {
        Log::WarningFor(this, "{} was not made by this pool and is not taken back", instance->name());
        return false;
    }
    // The instance joins the free stack only after its hand-back step, so it cannot be handed out
    // again while that step is running.
    HandBack(*instance);
    free_.emplace_back(instance);
    return true;
}

void Pool::ReleaseAllInstances() {
    // Indexing with the size read anew each pass stays valid if a hand-back step makes the pool
    // grow and all_ reallocates.
    for (size_t i = 0; i < all_.size(); ++i) {
        GameObject* instance = all_[i].Get();
        if (instance && !IsFree(instance)) ReleaseObject(instance);
    }
}

bool Pool::IsFree(const GameObject* instance) const { return Contains(free_, instance); }
bool Pool::Owns(const GameObject* instance) const { return Contains(all_, instance); }

void Pool::ParentToPool(GameObject& instance) const {
    if (instance.transform()->parent() != transform()) instance.transform()->SetParent(transform(), true);
}

}  // namespace brakmoor
