#pragma once
// What Animator::GetCurrentStateInfo reports about the state a layer plays.

#include <string_view>

namespace brakmoor {

struct AnimatorStateInfo {
    int shortNameHash = 0;   // Animator::StringToHash of the state's name
    int fullPathHash = 0;    // of "Layer.State"
    float normalizedTime = 0;  // cycles played: 0.5 halfway through the first, 2.25 into the third
    float length = 0;        // seconds of one cycle at speed 1
    float speed = 1;
    bool loop = false;

    // True when name is the state's name or its "Layer.State" path.
    bool IsName(std::string_view name) const;
};

}  // namespace brakmoor
