/*
 * Each enabling draws afresh, so a clip can repeat; with no clips or no source, nothing is played.
 */
#include "game/services/play_random_audio_clip.h"

#include "engine/core/random.h"

namespace brakmoor {

void PlayRandomAudioClip::OnEnable() {
    AudioSource* source = audioSource.Get();
    if (audioClips.empty() || !source) return;
    const int index = Random::Range(0, static_cast<int>(audioClips.size()));
    source->clip = audioClips[static_cast<size_t>(index)];
    source->Play();
}

}  // namespace brakmoor
