#include "engine/anim/animation_system.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"

#include <algorithm>
#include <memory>

namespace brakmoor {
AnimationSystem& AnimationSystem::Instance() { return Engine::Instance().Module<AnimationSystem>(); }

AnimationSystem* AnimationSystem::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator& animator) {
    if (animators_.capacity() == 0) animators_.reserve(64);
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    *it = nullptr;
    holes_ = true;
    if (!walking_) Compact(animators_);
}

void AnimationSystem::Add(Animation& animation) {
    if (players_.capacity() == 0) players_.reserve(32);
    if (std::find(players_.begin(), players_.end(), &animation) == players_.end()) players_.push_back(&animation);
}

void AnimationSystem::Remove(Animation& animation) {
    auto it = std::find(players_.begin(), players_.end(), &animation);
    if (it == players_.end()) return;
    *it = nullptr;
    holes_ = true;
    if (!walking_) Compact(players_);
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}

void AnimationSystem::Animate(float deltaTime) {
    // Events may enable, disable or create animators while the lists are walked: removals
    // leave holes, additions join at the end and play from this frame on.
    walking_ = true;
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
