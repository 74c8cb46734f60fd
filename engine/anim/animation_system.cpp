/*
 * Advances enabled animators and legacy players through two pointer lists, animators first. An
 * item stores its own slot, so joining and leaving need no search; leaving only nulls the slot,
 * and CloseHoles later packs the list and rewrites the slots. Entries must not move while Animate
 * walks the lists, which walking_ guards.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/close_holes.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <memory>

namespace brakmoor {
AnimationSystem& AnimationSystem::Instance() { return Engine::Instance().Module<AnimationSystem>(); }

AnimationSystem* AnimationSystem::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<AnimationSystem>() : nullptr;
}

template <class T>
void AnimationSystem::Enlist(std::vector<T*>& list, T& item) {
    const auto slot = static_cast<size_t>(item.systemSlot_);
    // The pointer is compared too, since a slot number alone does not prove that the entry is this
    // item. A second Add changes nothing.
    if (item.systemSlot_ >= 0 && slot < list.size() && list[slot] == &item) return;
    if (list.capacity() == 0) list.reserve(64);
    // holes_ covers both lists, so both are packed before it is cleared. The new slot is read from
    // size() only afterwards, as packing may shrink the list.
    if (holes_ && !walking_ && list.size() == list.capacity()) {
        Compact(animators_);
        Compact(players_);
        holes_ = false;
    }
    item.systemSlot_ = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void AnimationSystem::Delist(std::vector<T*>& list, T& item) {
    const auto slot = static_cast<size_t>(item.systemSlot_);
    if (item.systemSlot_ < 0 || slot >= list.size() || list[slot] != &item) return;
    list[slot] = nullptr;
    item.systemSlot_ = -1;
    holes_ = true;
}

void AnimationSystem::Add(Animator& animator) { Enlist(animators_, animator); }
void AnimationSystem::Remove(Animator& animator) { Delist(animators_, animator); }
void AnimationSystem::Add(Animation& animation) { Enlist(players_, animation); }
void AnimationSystem::Remove(Animation& animation) { Delist(players_, animation); }

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    CloseHoles(list, [](T& item, int place) { item.systemSlot_ = place; });
}

void AnimationSystem::Animate(float deltaTime) {
    // Events may enable, disable or create animators while the lists are walked: removals
    // leave holes, additions join at the end and play from this frame on.
    walking_ = true;
    // Indexing with a fresh size() survives a reallocation by push_back. An Animator enabled
    // during the second loop first advances next frame.
    for (size_t i = 0; i < animators_.size(); ++i) {
        if (Animator* animator = animators_[i]) animator->Advance(deltaTime);
    }
    for (size_t i = 0; i < players_.size(); ++i) {
        if (Animation* animation = players_[i]) animation->Advance(deltaTime);
    }
    walking_ = false;
    if (holes_) {
        Compact(animators_);
        Compact(players_);
        holes_ = false;
    }
}

}  // namespace brakmoor
