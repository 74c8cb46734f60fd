#pragma once
// Updates every enabled Animator and legacy Animation once a frame, after Update,
// routines and Invokes. Created for the running engine on first use.

#include "engine/core/engine_system.h"

#include <vector>

namespace brakmoor {

class Animation;
class Animator;

class AnimationSystem final : public EngineSystem {
public:
    // The system of the running engine, created and plugged in on first use.
    static AnimationSystem& Instance();
    // Null when the running engine has none yet.
    static AnimationSystem* TryInstance();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(Animation& animation);
    void Remove(Animation& animation);

    void Animate(float deltaTime) override;

private:
    template <class T>
    static void Compact(std::vector<T*>& list);

    std::vector<Animator*> animators_;
    std::vector<Animation*> players_;
    bool holes_ = false;
    bool walking_ = false;
};

}  // namespace brakmoor
