/*
 * Evaluates clip data: a track's value at a given time, an event's argument as a message, and a
 * playback position brought into the clip's range.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

Vector3 ClipTrack::Sample(float time) const {
    if (keys.empty()) return Vector3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The end checks above guarantee a key on both sides.
    // With linear keys at 1 and 3, time 1.5 gives t = 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const ClipKey& key) { return t < key.time; });
    const ClipKey& next = *after;
    const ClipKey& previous = *(after - 1);
    if (interpolation == KeyInterpolation::Constant) return previous.value;
    const float span = next.time - previous.time;
    const float t = span > 0 ? (time - previous.time) / span : 1.0f;
    return previous.value + (next.value - previous.value) * t;
}

MessageArg ClipEvent::argument() const {
    switch (argumentKind) {
        case MessageArg::Kind::Integer: return MessageArg(intArgument);
        case MessageArg::Kind::Number: return MessageArg(floatArgument);
        case MessageArg::Kind::Text: return MessageArg(std::string_view(stringArgument));
        default: return MessageArg();
    }
}

float AnimationClip::WrapTime(float position) const {
    if (length <= 0) return 0;
    if (!loop) return std::clamp(position, 0.0f, length);
    float wrapped = std::fmod(position, length);
    // fmod keeps the sign: with length 2, position -0.5 stays -0.5 and becomes 1.5 here.
    if (wrapped < 0) wrapped += length;
    return wrapped;
}

}  // namespace brakmoor
