#pragma once
// A keyframed animation of child transforms, found by path from the animated object,
// with events that call named methods at clip times. Read from data/animations/*.json
// (see clip_parser.h); shared by every animator and player that uses it.

#include "engine/core/math.h"
#include "engine/core/message_arg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

enum class ClipProperty { Position, Rotation, Scale };
enum class KeyInterpolation { Linear, Constant };

struct ClipKey {
    float time = 0;
    Vector3 value{0.0f};  // rotations as Euler degrees, so a key may turn more than half a circle
};

struct ClipTrack {
    std::string path;  // "" is the animated object itself
    ClipProperty property = ClipProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<ClipKey> keys;  // sorted by time, at least one

    Vector3 Sample(float time) const;
};

struct ClipEvent {
    float time = 0;
    std::string function;
    MessageArg::Kind argumentKind = MessageArg::Kind::None;
    int64_t intArgument = 0;
    double floatArgument = 0;
    std::string stringArgument;

    MessageArg argument() const;
};

class AnimationClip {
public:
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // sorted by time

    // Clip time for a playback position in seconds: wrapped when looping, else clamped.
    float WrapTime(float position) const;
};

}  // namespace brakmoor
