#pragma once
// Plays a clip on this object: 2D, or positional (spatialBlend 1) with distance
// attenuation and pan from the AudioListener. Changes to volume, pitch, loop and
// position apply once a frame; changing clip while playing stops the old one.

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"
#include "engine/data/field_traits.h"

#include <array>

namespace brakmoor {

// Logarithmic: full volume up to minDistance, then minDistance / distance, constant beyond
// maxDistance. Linear: from full at minDistance to silent at maxDistance.
enum class AudioRolloff { Logarithmic, Linear };
BRAKMOOR_ENUM(AudioRolloff, Logarithmic, Linear)

class AudioSource : public Component {
    BRAKMOOR_REFLECT(AudioSource)
public:
    Asset<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays whenever the source becomes enabled
    float spatialBlend = 0;   // 0 plain 2D, 1 fully positional
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;

    void OnEnable() override;
    void OnDisable() override;

    // From the start of clip; nothing without a clip.
    void Play();
    void Stop();  // one-shots too
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Plays another clip over this one at volume x volumeScale; up to four at once.
    void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1);
    // Seconds into the playing clip.
    float time() const;

private:
    friend class AudioSystem;
    static constexpr int kOneShots = 4;
    VoiceHandle voice_;
    const AudioClip* playingClip_ = nullptr;
    bool paused_ = false;
    bool pendingPlay_ = false;  // Play came before OnEnable
    std::array<VoiceHandle, kOneShots> oneShots_{};
    std::array<float, kOneShots> oneShotScales_{};
    int nextOneShot_ = 0;
};

BRAKMOOR_COMPONENT(AudioSource, BRAKMOOR_FIELD(clip), BRAKMOOR_FIELD(volume), BRAKMOOR_FIELD(pitch), BRAKMOOR_FIELD(loop), BRAKMOOR_FIELD(mute),
                   BRAKMOOR_FIELD(playOnAwake), BRAKMOOR_FIELD(spatialBlend), BRAKMOOR_FIELD(minDistance), BRAKMOOR_FIELD(maxDistance),
                   BRAKMOOR_FIELD(rolloffMode), BRAKMOOR_METHOD(Play), BRAKMOOR_METHOD(Stop), BRAKMOOR_METHOD(Pause), BRAKMOOR_METHOD(UnPause));

}  // namespace brakmoor
