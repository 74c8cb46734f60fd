#pragma once
// A sound played once at a point by a short-lived object that destroys itself when the
// clip is over.

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/data/asset.h"

#include <string_view>

namespace brakmoor {

class AudioSource;

// Creates an object named name at position (spatialBlend 1: heard from there; 0: plain
// 2D), plays clip and destroys the object after the clip's length. Null without a clip.
AudioSource* PlayClipAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume = 1,
                             float spatialBlend = 1, std::string_view name = "One shot audio");

}  // namespace brakmoor
