#pragma once
// One-shot sounds on short-lived "OneShotAudio" objects that destroy themselves when
// the clip is over: plain 2D, at a point, or from a template's configured source.

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"

#include <string_view>

namespace brakmoor {

class AudioSource;

class AudioSource3D : public Component {
    BRAKMOOR_REFLECT(AudioSource3D)
public:
    static constexpr std::string_view kObjectName = "OneShotAudio";

    Ref<GameObject> audioPrefab;  // carries a configured AudioSource

    // Null, and no object, without a clip.
    static AudioSource* PlayClip2D(const Asset<AudioClip>& clip, float volume);
    static AudioSource* PlayClip3DAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume);
    // Null without a clip, or when the template has no AudioSource.
    AudioSource* PlayClip3DAtPointPrefab(const Asset<AudioClip>& clip, const Vector3& position, float volume);
};

BRAKMOOR_COMPONENT(AudioSource3D, BRAKMOOR_FIELD(audioPrefab));

}  // namespace brakmoor
