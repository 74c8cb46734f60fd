#pragma once
// Drives the Animator on this object or below it through a fixed list of steps, one every
// interval seconds, round and round: a showcase and a visual check of controllers. A step
// is a trigger name, or "controller:<path>" to swap the controller.

#include "engine/anim/animator_controller.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"

#include <string>
#include <vector>

namespace brakmoor {

class Animator;

class AnimatorTriggerCycle : public Component {
    BRAKMOOR_REFLECT(AnimatorTriggerCycle)
public:
    std::vector<std::string> steps;
    float interval = 1;

    void Awake() override;
    void Update() override;

    int stepIndex() const { return next_; }

private:
    struct Step {
        std::string trigger;
        Asset<AnimatorController> controller;
    };
    std::vector<Step> loaded_;
    Animator* animator_ = nullptr;
    float waited_ = 0;
    int next_ = 0;
};

BRAKMOOR_COMPONENT(AnimatorTriggerCycle, BRAKMOOR_FIELD(steps), BRAKMOOR_FIELD(interval));

}  // namespace brakmoor
