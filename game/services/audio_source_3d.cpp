/*
 * Plays one-shot clips in two ways. The static calls pass everything to PlayClipAtPoint and differ
 * in the position and in the fourth argument, 0 for 2D and 1 for 3D. The prefab call copies
 * audioPrefab and manages that object itself.
 */
#include "game/services/audio_source_3d.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/one_shot_audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace brakmoor {

AudioSource* AudioSource3D::PlayClip2D(const Asset<AudioClip>& clip, float volume) {
    return PlayClipAtPoint(clip, Vector3{0, 0, 0}, volume, 0.0f, kObjectName);
}

AudioSource* AudioSource3D::PlayClip3DAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume) {
    return PlayClipAtPoint(clip, position, volume, 1.0f, kObjectName);
}

AudioSource* AudioSource3D::PlayClip3DAtPointPrefab(const Asset<AudioClip>& clip, const Vector3& position,
                                                    float volume) {
    const GameObject* original = audioPrefab.Get();
    if (!clip || !original) return nullptr;
    GameObject* object = Instantiate(*original, position, Math::Identity());
    auto* source = object->GetComponent<AudioSource>();
    // The copy already exists here, so it must be destroyed before giving up or it would stay in
    // the scene.
    if (!source) {
        Log::ErrorFor(this, "AudioSource3D: audioPrefab \"{}\" has no AudioSource", original->name());
        Destroy(object);
        return nullptr;
    }
    source->volume = volume;
    source->clip = clip;
    source->Play();
    // The returned source goes with its object, so callers must not hold the pointer past the
    // clip's length.
    Destroy(object, clip->length());
    return source;
}

}  // namespace brakmoor
