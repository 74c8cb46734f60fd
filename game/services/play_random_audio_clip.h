#pragma once
// Plays one clip, picked at random from a list, whenever its object is enabled.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"

#include <vector>

namespace brakmoor {

class PlayRandomAudioClip : public Component {
    BRAKMOOR_REFLECT(PlayRandomAudioClip)
public:
    Ref<AudioSource> audioSource;
    std::vector<Asset<AudioClip>> audioClips;

    void OnEnable() override;
};

BRAKMOOR_COMPONENT(PlayRandomAudioClip, BRAKMOOR_FIELD(audioSource), BRAKMOOR_FIELD(audioClips));

}  // namespace brakmoor
