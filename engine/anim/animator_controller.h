#pragma once
// A state machine asset for Animator: parameters, layers of states that play clips, and
// transitions with conditions, exit times and cross-fade durations. Read from
// data/animators/*.json (controller_parser.h); shared by every animator using it.

#include "engine/anim/animation_clip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;        // normalized time of the source state
    float duration = 0;        // cross-fade seconds
    float offset = 0;          // normalized start time of the destination
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorStateDef {
    std::string name;
    int nameHash = 0;      // StringToHash(name): shortNameHash
    int fullPathHash = 0;  // StringToHash("Layer.State")
    std::string clipPath;
    std::shared_ptr<const AnimationClip> clip;  // null: an empty state that animates nothing
    float speed = 1;
    std::vector<AnimatorTransition> transitions;

    // Seconds of one cycle; an empty state counts one second, as its normalized time needs one.
    float length() const { return clip ? clip->length : 1.0f; }
    bool loop() const { return clip ? clip->loop : false; }
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1;  // layer 0 always counts fully
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> anyState;  // checked before the current state's own
};

class AnimatorController {
public:
    std::string path;
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorLayerDef> layers;

    int FindParameter(int hash) const;
    int FindState(int layer, int hash) const;
};

// The hash the animator reports as a state's shortNameHash.
int AnimatorStringToHash(std::string_view name);

}  // namespace brakmoor
