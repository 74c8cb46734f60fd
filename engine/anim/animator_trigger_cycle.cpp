/*
 * Turns the text steps into loaded ones once in Awake, then plays them from Update, at most one
 * per call, returning to the first after the last.
 */
#include "engine/anim/animator_trigger_cycle.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace brakmoor {

void AnimatorTriggerCycle::Awake() {
    animator_ = GetComponentInChildren<Animator>(true);
    constexpr std::string_view kSwap = "controller:";
    for (const std::string& text : steps) {
        Step step;
        if (text.starts_with(kSwap)) {
            const std::string path = text.substr(kSwap.size());
            std::string error;
            auto controller = AssetLibrary::Load<AnimatorController>(path, error);
            if (!controller) {
                Log::WarningFor(this, "AnimatorTriggerCycle: cannot load \"{}\": {}", path, error);
                // A step that fails to load is left out, so loaded_ can be shorter than steps, and
                // next_ indexes loaded_.
                continue;
            }
            step.controller = Asset<AnimatorController>(controller, path);
        } else {
            step.trigger = text;
        }
        loaded_.push_back(std::move(step));
    }
}

void AnimatorTriggerCycle::Update() {
    if (!animator_ || loaded_.empty() || interval <= 0) return;
    waited_ += Time::deltaTime();
    if (waited_ < interval) return;
    // Keeps the remainder so the pace does not drift: with interval 1, a wait of 1.25 leaves 0.25
    // towards the next step.
    waited_ -= interval;
    const Step& step = loaded_[static_cast<size_t>(next_)];
    next_ = (next_ + 1) % static_cast<int>(loaded_.size());
    if (step.controller) {
        animator_->SetRuntimeController(step.controller);
    } else {
        animator_->SetTrigger(step.trigger);
    }
}

}  // namespace brakmoor
