/*
 * Connects the scene's audio sources and listeners to the mixer and manages the output device.
 * Each frame AfterLateUpdate turns volume, pitch and position into voice parameters through
 * ParamsFor, then EndFrame opens a requested device once its library has finished loading. With no
 * device open, EndFrame moves the voices on by elapsed time instead, so sounds still reach their
 * end. StartSoon only records the request and starts loading; OpenRequestedDevice uses the request
 * up.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/backend/mixer_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace brakmoor {
namespace {
// Gain for a distance. With minDistance 1 and maxDistance 500, logarithmic rolloff gives 0.25 at
// distance 4 and stays at 0.002 beyond 500. Linear from 2 to 10 gives 0.75 at distance 4.
float Attenuation(const AudioSource& source, float distance) {
    const float nearest = std::max(source.minDistance, 0.01f);
    const float farthest = std::max(source.maxDistance, nearest);
    if (source.rolloffMode == AudioRolloff::Linear) {
        // An empty range would divide by zero below, so it becomes a hard cut at the minimum
        // distance.
        if (farthest <= nearest) return distance <= nearest ? 1.0f : 0.0f;
        return 1.0f - std::clamp((distance - nearest) / (farthest - nearest), 0.0f, 1.0f);
    }
    return nearest / std::clamp(distance, nearest, farthest);
}
}  // namespace

AudioSystem& AudioSystem::Instance() { return Engine::Instance().Module<AudioSystem>(); }

AudioSystem* AudioSystem::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<AudioSystem>() : nullptr;
}

// The device's thread calls into the mixer: it stops before any member goes.
AudioSystem::~AudioSystem() { CloseDevice(); }

bool AudioSystem::Start() { return Instance().OpenDevice(); }

bool AudioSystem::OpenDevice() { return device_.Open(mixer_); }

void AudioSystem::StartSoon() {
    AudioSystem& audio = Instance();
    if (audio.startedSoon_ || audio.hasDevice()) return;
    audio.startedSoon_ = true;
    audio.deviceRequested_ = true;
    audio.soundLibrary().library().StartLoading();
}

bool AudioSystem::OpenRequestedDevice() {
    if (!deviceRequested_) return hasDevice();
    // Cleared before opening, so a device that fails to open is not tried again every frame.
    deviceRequested_ = false;
    return OpenDevice();
}

void AudioSystem::CloseDevice() { device_.Close(); }

void AudioSystem::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    mixer_.SetMaster(volume_, muted_);
}

void AudioSystem::SetMute(bool muted) {
    muted_ = muted;
    mixer_.SetMaster(volume_, muted_);
}

void AudioSystem::Add(AudioSource& source) {
    if (sources_.capacity() == 0) sources_.reserve(64);
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::Add(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void AudioSystem::Remove(AudioListener& listener) { std::erase(listeners_, &listener); }

VoiceParams AudioSystem::ParamsFor(const AudioSource& source, float volumeScale) const {
    VoiceParams params;
    params.pitch = std::clamp(source.pitch, 0.01f, 10.0f);
    params.loop = source.loop;
    params.paused = source.paused_;
    // The scale applies after the clamp, so a one-shot scaled above 1 can be louder than its
    // source at full volume.
    float gain = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * volumeScale;
    float pan = 0;
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    const AudioListener* ears = listener();
    if (blend > 0 && ears) {
        const Vector3 offset = source.transform()->position() - ears->transform()->position();
        const float distance = Math::Magnitude(offset);
        // Blend fades between plain and attenuated gain: attenuation 0.25 at blend 0.5 gives
        // 0.625.
        gain *= Math::LerpUnclamped(1.0f, Attenuation(source, distance), blend);
        // A source right at the listener has no direction and would divide by zero, so it stays
        // centred.
        if (distance > 1e-4f) pan = blend * glm::dot(offset / distance, ears->transform()->right());
    }
    // Equal-power pan, kept off the hard edges so a sound at the side is still heard in both ears.
    const float angle = (std::clamp(pan * 0.8f, -1.0f, 1.0f) + 1.0f) * (Math::Pi / 4.0f);
    // The square root of 2 brings a centred sound back to its full gain on both sides. At pan 1
    // the left side still gets about 0.22 of the gain and the right about 1.40.
    params.gainLeft = gain * std::cos(angle) * std::sqrt(2.0f);
    params.gainRight = gain * std::sin(angle) * std::sqrt(2.0f);
    return params;
}

void AudioSystem::AfterLateUpdate() {
    mixer_.SetHeld(Engine::Instance().paused());
    for (AudioSource* source : sources_) {
        if (!source->voice_.valid()) continue;
        if (source->playingClip_ != source->clip.get()) {
            source->Stop();
            continue;
        }
        mixer_.Set(source->voice_, ParamsFor(*source, 1.0f));
        for (int i = 0; i < AudioSource::kOneShots; ++i) {
            const VoiceHandle shot = source->oneShots_[static_cast<size_t>(i)];
            if (!shot.valid()) continue;
            // One-shots follow the source's volume, pitch and position, but play once and run on
            // while the source is paused.
            VoiceParams params = ParamsFor(*source, source->oneShotScales_[static_cast<size_t>(i)]);
            params.loop = false;
            params.paused = false;
            mixer_.Set(shot, params);
        }
    }
    mixer_.Reap();
}

void AudioSystem::EndFrame() {
    if (deviceRequested_ && soundLibrary().library().Poll() != OptionalLibrary::State::Loading) OpenRequestedDevice();
    if (manual_ || device_.isOpen() || Engine::Instance().paused()) return;
    // The fraction of a frame is carried over so that silent playback does not drift: 306.25
    // frames advance by 306 and leave 0.25 for the next update.
    silentCarry_ += static_cast<double>(Engine::Instance().time().unscaledDeltaTime) * mixer_.frequency();
    const int frames = static_cast<int>(silentCarry_);
    silentCarry_ -= frames;
    if (frames > 0) mixer_.Advance(frames);
}

}  // namespace brakmoor
