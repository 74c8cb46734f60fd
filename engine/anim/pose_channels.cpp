/*
 * Keeps one channel for each pair of transform and property, so that tracks animating the same
 * thing share one index into a list of pose values. BeginBinding starts a round of binding, and
 * Bind then marks every channel it returns as used. FromSample and Blend produce values, which
 * Write applies to the transforms by channel index.
 */
#include "engine/anim/pose_channels.h"

namespace brakmoor {

void PoseChannels::BeginBinding() {
    // Channels are unmarked but not removed, so their indexes and rest values survive a new round.
    for (Channel& channel : channels_) channel.used = false;
}

int PoseChannels::Bind(Transform& root, const std::string& path, ClipProperty property) {
    Transform* target = path.empty() ? &root : root.Find(path);
    if (!target) return -1;
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& channel = channels_[i];
        if (channel.property == property && channel.target.Get() == target) {
            // Leaves the rest value as first captured, since the transform may hold an animated
            // pose by now.
            channel.used = true;
            return static_cast<int>(i);
        }
    }
    Channel channel;
    channel.target = target;
    channel.property = property;
    channel.used = true;
    switch (property) {
        case ClipProperty::Position: channel.rest.vector = target->localPosition(); break;
        case ClipProperty::Rotation: channel.rest.rotation = target->localRotation(); break;
        case ClipProperty::Scale: channel.rest.vector = target->localScale(); break;
    }
    channels_.push_back(channel);
    return static_cast<int>(channels_.size() - 1);
}

PoseValue PoseChannels::FromSample(ClipProperty property, const Vector3& sample) {
    PoseValue value;
    if (property == ClipProperty::Rotation) {
        value.rotation = Math::Euler(sample);
    } else {
        value.vector = sample;
    }
    return value;
}

PoseValue PoseChannels::Blend(ClipProperty property, const PoseValue& a, const PoseValue& b, float t) {
    // The ends return an input unchanged, which also limits t to 0..1. In between, 2 and 10 at
    // 0.25 give 4.
    if (t <= 0) return a;
    if (t >= 1) return b;
    PoseValue value;
    if (property == ClipProperty::Rotation) {
        value.rotation = glm::slerp(a.rotation, b.rotation, t);
    } else {
        value.vector = a.vector + (b.vector - a.vector) * t;
    }
    return value;
}

void PoseChannels::Write(const std::vector<PoseValue>& values) const {
    for (size_t i = 0; i < channels_.size() && i < values.size(); ++i) {
        const Channel& channel = channels_[i];
        // Unused channels are not written, so their transforms keep the pose they have.
        if (!channel.used) continue;
        Transform* target = channel.target.Get();
        if (!target) continue;
        const PoseValue& value = values[i];
        switch (channel.property) {
            case ClipProperty::Position:
                if (target->localPosition() != value.vector) target->SetLocalPosition(value.vector);
                break;
            case ClipProperty::Rotation:
                if (target->localRotation() != value.rotation) target->SetLocalRotation(value.rotation);
                break;
            case ClipProperty::Scale:
                if (target->localScale() != value.vector) target->SetLocalScale(value.vector);
                break;
        }
    }
}

}  // namespace brakmoor
