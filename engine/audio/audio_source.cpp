/*
 * Turns play, pause and stop requests into voices of the AudioSystem's mixer. The main clip has
 * one voice, and playingClip_ remembers which clip it was started with; one-shots take turns in a
 * small ring of handles. The voice settings come from AudioSystem::ParamsFor, which reads paused_,
 * so that flag is set before the settings are sent.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace brakmoor {

void AudioSource::OnEnable() {
    AudioSystem::Instance().Add(*this);
    if (playOnAwake || pendingPlay_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* system = AudioSystem::TryInstance()) system->Remove(*this);
}

void AudioSource::Play() {
    AudioSystem& system = AudioSystem::Instance();
    // Stopped before the clip check, so Play without a clip still silences what was playing.
    system.mixer().Stop(voice_);
    voice_ = {};
    playingClip_ = nullptr;
    paused_ = false;
    pendingPlay_ = false;
    if (!clip) return;
    // Only a live source plays, so OnDisable always stops what plays. One asked to play
    // before its own OnEnable ran (from another component's Awake) starts there.
    if (!isActiveAndEnabled()) {
        // The request waits for OnEnable only if enabled() is true; otherwise it is dropped.
        pendingPlay_ = enabled();
        return;
    }
    voice_ = system.mixer().Start(clip.shared(), system.ParamsFor(*this, 1.0f));
    // An empty clip gives an invalid handle too, but then there is nothing to hear and so no
    // warning.
    if (voice_.valid()) {
        playingClip_ = clip.get();
    } else if (clip->frames() > 0) {
        Log::WarningFor(this, "AudioSource: every voice is busy; \"{}\" does not play", clip->name);
    }
}

void AudioSource::Stop() {
    pendingPlay_ = false;
    AudioSystem* system = AudioSystem::TryInstance();
    if (!system) return;
    system->mixer().Stop(voice_);
    // Shots that finished long ago need no check, as the mixer ignores handles whose generation no
    // longer matches.
    for (VoiceHandle& shot : oneShots_) {
        system->mixer().Stop(shot);
        shot = {};
    }
    voice_ = {};
    playingClip_ = nullptr;
    paused_ = false;
    pendingPlay_ = false;
}

void AudioSource::Pause() {
    if (!voice_.valid() || paused_) return;
    paused_ = true;
    AudioSystem& system = AudioSystem::Instance();
    system.mixer().Set(voice_, system.ParamsFor(*this, 1.0f));
}

void AudioSource::UnPause() {
    if (!voice_.valid() || !paused_) return;
    paused_ = false;
    AudioSystem& system = AudioSystem::Instance();
    system.mixer().Set(voice_, system.ParamsFor(*this, 1.0f));
}

bool AudioSource::isPlaying() const {
    if (pendingPlay_) return true;
    // After clip is swapped this reports false at once, even before the AudioSystem's frame update
    // stops the old voice.
    if (!voice_.valid() || paused_ || playingClip_ != clip.get()) return false;
    AudioSystem* system = AudioSystem::TryInstance();
    return system && system->mixer().IsActive(voice_);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioSystem& system = AudioSystem::Instance();
    VoiceParams params = system.ParamsFor(*this, volumeScale);
    // A one-shot runs once to its end, even when the source loops or is paused.
    params.loop = false;
    params.paused = false;
    // Slots go 0, 1, 2, 3 and back to 0, so a fifth shot cuts off the first if it is still
    // playing.
    const int slot = nextOneShot_;
    nextOneShot_ = (nextOneShot_ + 1) % kOneShots;
    system.mixer().Stop(oneShots_[static_cast<size_t>(slot)]);
    oneShots_[static_cast<size_t>(slot)] = system.mixer().Start(oneShot.shared(), params);
    oneShotScales_[static_cast<size_t>(slot)] = volumeScale;
}

float AudioSource::time() const {
    AudioSystem* system = AudioSystem::TryInstance();
    return system && voice_.valid() ? static_cast<float>(system->mixer().PositionSeconds(voice_)) : 0.0f;
}

}  // namespace brakmoor
