#pragma once
// Plays a clip as a one-shot at this object's position every interval seconds: a sound
// check for showcase scenes.

#include "engine/audio/audio_clip.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"

namespace brakmoor {

class PeriodicOneShot : public Component {
    BRAKMOOR_REFLECT(PeriodicOneShot)
public:
    Asset<AudioClip> clip;
    float interval = 1;
    float volume = 1;
    float spatialBlend = 0;

    void Update() override;

private:
    float waited_ = 0;
};

BRAKMOOR_COMPONENT(PeriodicOneShot, BRAKMOOR_FIELD(clip), BRAKMOOR_FIELD(interval), BRAKMOOR_FIELD(volume), BRAKMOOR_FIELD(spatialBlend));

}  // namespace brakmoor
