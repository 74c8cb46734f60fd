// Animation clip files: any text either is refused or gives a clip whose keys and events
// keep their promises, which sampling and event crossing rely on.
#include "engine/anim/clip_events.h"
#include "engine/anim/clip_parser.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Parses the input bytes as clip text and aborts through Require at the first broken promise,
// since an abort is what libFuzzer records as a failure. A refused text ends the run early. An
// accepted clip has its length and key order checked, is sampled at wrapped times, and then has
// its events crossed over a span of three lengths.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_animation_clip: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto clip = brakmoor::ParseAnimationClip(text, "animations/fuzz.json", errors);
    // Holds exactly when one of the two came back: a null clip needs at least one error, a clip
    // needs none.
    Require(!clip == !errors.empty() || (clip && errors.empty()), "a clip and errors at once");
    if (!clip) {
        Require(!errors.empty(), "refused without a reason");
        return 0;
    }
    Require(clip->length > 0 && std::isfinite(clip->length), "length not positive");
    for (const brakmoor::ClipTrack& track : clip->tracks) {
        Require(!track.keys.empty(), "a track without keys");
        for (size_t i = 1; i < track.keys.size(); ++i) Require(track.keys[i - 1].time < track.keys[i].time, "keys out of order");
        // The first and last times lie outside the clip, so WrapTime must bring them back: for
        // length 2 they are -1 and 10.
        for (float t : {-1.0f, 0.0f, clip->length * 0.37f, clip->length, clip->length * 5}) {
            const brakmoor::Vector3 value = track.Sample(clip->WrapTime(t));
            Require(std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z), "sample not finite");
        }
    }
    for (size_t i = 1; i < clip->events.size(); ++i) Require(clip->events[i - 1].time <= clip->events[i].time, "events out of order");
    long fired = 0;
    brakmoor::ForEachEventCrossed(*clip, clip->loop, 0.0f, 3.0f * clip->length, true, [&](const brakmoor::ClipEvent& event) {
        Require(event.time >= 0 && event.time <= clip->length, "event outside the clip");
        ++fired;
        return true;
    });
    Require(fired <= static_cast<long>(clip->events.size()) * 5, "an event fired too often");
    return 0;
}
