/*
 * Gives a fresh object an audio source, fills in its settings before starting it, and schedules
 * the object's destruction.
 */
#include "engine/audio/one_shot_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace brakmoor {

AudioSource* PlayClipAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume, float spatialBlend,
                             std::string_view name) {
    if (!clip) return nullptr;
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = spatialBlend;
    source->Play();
    Destroy(object, clip->length());
    // The source belongs to that object, so do not use this pointer after the clip's length.
    return source;
}

}  // namespace brakmoor
