#include "game/services/audio_source_3d.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace brakmoor {
namespace {

AudioSource* PlayOnNewObject(const Asset<AudioClip>& clip, const Vector3& position, float volume,
                             float spatialBlend) {
    if (!clip) return nullptr;
    GameObject* object = GameObject::Create(AudioSource3D::kObjectName);
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->spatialBlend = spatialBlend;
    source->volume = volume;
    source->clip = clip;
    source->Play();
    Destroy(object, clip->length());
    return source;
}

}  // namespace

AudioSource* AudioSource3D::PlayClip2D(const Asset<AudioClip>& clip, float volume) {
    return PlayOnNewObject(clip, Vector3{0, 0, 0}, volume, 0.0f);
}

AudioSource* AudioSource3D::PlayClip3DAtPoint(const Asset<AudioClip>& clip, const Vector3& position, float volume) {
    return PlayOnNewObject(clip, position, volume, 1.0f);
}

AudioSource* AudioSource3D::PlayClip3DAtPointPrefab(const Asset<AudioClip>& clip, const Vector3& position,
                                                    float volume) {
    const GameObject* original = audioPrefab.Get();
    if (!clip || !original) return nullptr;
    GameObject* object = Instantiate(*original, position, Math::Identity());
    auto* source = object->GetComponent<AudioSource>();
    if (!source) {
        Log::ErrorFor(this, "AudioSource3D: audioPrefab \"{}\" has no AudioSource", original->name());
        Destroy(object);
        return nullptr;
    }
    source->volume = volume;
    source->clip = clip;
    source->Play();
    Destroy(object, clip->length());
    return source;
}

}  // namespace brakmoor
