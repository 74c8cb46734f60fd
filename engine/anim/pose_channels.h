#pragma once
// The transform properties one animator drives (a channel per transform and property),
// with the value each had when first bound: a property that the playing states leave
// alone goes back to that rest value, so a state change never leaves a limb stuck.

#include "engine/anim/animation_clip.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <string>
#include <vector>

namespace brakmoor {

struct PoseValue {
    Vector3 vector{0.0f};           // position or scale
    Quaternion rotation{1, 0, 0, 0};
};

class PoseChannels {
public:
    // Marks every channel unused; Bind marks the ones the new controller animates.
    void BeginBinding();
    // Channel of the property of the transform at path under root; -1 when there is none.
    int Bind(Transform& root, const std::string& path, ClipProperty property);

    int size() const { return static_cast<int>(channels_.size()); }
    ClipProperty property(int channel) const { return channels_[static_cast<size_t>(channel)].property; }
    const PoseValue& rest(int channel) const { return channels_[static_cast<size_t>(channel)].rest; }

    // A clip sample in the channel's form (Euler degrees become a rotation).
    static PoseValue FromSample(ClipProperty property, const Vector3& sample);
    static PoseValue Blend(ClipProperty property, const PoseValue& a, const PoseValue& b, float t);

    // Writes the values of the used channels to their transforms; unchanged ones are left
    // alone so the transforms' versions only grow on real motion.
    void Write(const std::vector<PoseValue>& values) const;

private:
    struct Channel {
        Ref<Transform> target;
        ClipProperty property = ClipProperty::Position;
        PoseValue rest;
        bool used = false;
    };
    std::vector<Channel> channels_;
};

}  // namespace brakmoor
