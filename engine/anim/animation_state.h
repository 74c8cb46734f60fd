#pragma once
// One clip of a legacy Animation player: its playback speed, time and wrap mode.
// Got with Animation::GetState(name); changes apply from the next update.

#include "engine/anim/animation_clip.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/field_traits.h"

#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

// Default takes the clip's own loop flag; Once stops at the end; ClampForever holds the
// last pose and keeps playing; PingPong plays forward and back (events on the first pass only).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
BRAKMOOR_ENUM(WrapMode, Default, Once, Loop, PingPong, ClampForever)

class AnimationState {
public:
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
    float time = 0;  // seconds played, not wrapped
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    bool isPlaying() const { return playing_; }

private:
    friend class Animation;
    std::vector<Ref<Transform>> targets_;  // per track
    float previousTime_ = 0;
    bool playing_ = false;
    bool fresh_ = true;
};

}  // namespace brakmoor
