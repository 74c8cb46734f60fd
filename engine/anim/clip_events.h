#pragma once
// Which clip events a stretch of playback crosses. Playback positions are seconds from
// the start of the state, not wrapped; a looping clip crosses each event once per cycle,
// so a long frame over several cycles fires it several times, in time order.

#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

// Calls fire(event) for every event at a position in (from, to] ([from, to] when
// includeStart: the first update of a state); stops early when fire returns false.
// Returns false when stopped.
template <class Fire>
bool ForEachEventCrossed(const AnimationClip& clip, bool loop, float from, float to, bool includeStart, Fire&& fire) {
    if (clip.events.empty() || to < from || (to == from && !includeStart)) return true;
    auto crossed = [&](float position) { return (position > from || (includeStart && position >= from)) && position <= to; };
    if (!loop || clip.length <= 0) {
        for (const ClipEvent& event : clip.events) {
            if (crossed(event.time) && !fire(event)) return false;
        }
        return true;
    }
    // Bounded so that a zero-length-ish clip at a huge speed cannot stall the frame.
    constexpr double kMaxCycles = 10000;
    // One cycle of slack each way: the division may round across a cycle boundary, and
    // crossed() has the final word.
    const double first = std::max(0.0, std::floor(static_cast<double>(from) / clip.length) - 1);
    const double last = std::floor(static_cast<double>(to) / clip.length) + 1;
    for (double cycle = first; cycle <= last && cycle - first < kMaxCycles; ++cycle) {
        for (const ClipEvent& event : clip.events) {
            const float position = static_cast<float>(cycle * clip.length + event.time);
            if (crossed(position) && !fire(event)) return false;
        }
    }
    return true;
}

}  // namespace brakmoor
