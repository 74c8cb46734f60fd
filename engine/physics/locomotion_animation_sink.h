#pragma once
// The seam between CharacterLocomotion and whatever animates the character: a
// component implementing this hears every change of the locomotion values and the
// one-shot triggers ("Jump", "Sliding").

#include "engine/physics/locomotion_state.h"

#include <string_view>

namespace brakmoor {

class LocomotionAnimationSink {
public:
    virtual ~LocomotionAnimationSink() = default;
    virtual void OnLocomotionChanged(const LocomotionState& state) = 0;
    virtual void OnLocomotionTrigger(std::string_view trigger) = 0;
};

}  // namespace brakmoor
