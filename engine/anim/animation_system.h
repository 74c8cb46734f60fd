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
    // Each item knows its place, so joining and leaving cost no search; leaving leaves a
    // hole, closed (in order) after the frame's walk or before the list would grow.
    template <class T>
    void Enlist(std::vector<T*>& list, T& item);
    template <class T>
    void Delist(std::vector<T*>& list, T& item);
    template <class T>
    static void Compact(std::vector<T*>& list);

    std::vector<Animator*> animators_;
    std::vector<Animation*> players_;
    bool holes_ = false;
    bool walking_ = false;
};

}  // namespace brakmoor
