/*
 * Drives one music source and one tap source under the game-wide sound switch. OnMenuLoad and
 * OnGamePlayLoad choose the clip and reset the music level, then leave starting or silencing to
 * PlayMuteBG. Nothing here watches the switch, so PlayMuteBG has to be called again after it
 * changes.
 */
#include "game/services/audio_manager.h"

#include "game/core/settings/global_class.h"
#include "game/core/settings/manager_instance.h"
#include "game/services/audio_source_3d.h"

#include <cmath>

namespace brakmoor {

Ref<AudioManager> AudioManager::_instance;

void AudioManager::Awake() {
    _instance = this;
    audioSource3D = GetComponent<AudioSource3D>();
    OnMenuLoad();
}

AudioManager* AudioManager::Instance() { return FindManager(_instance); }

void AudioManager::OnMenuLoad() {
    if (AudioSource* music = BgSource.Get()) music->clip = menuBg;
    currBGVol = kMusicVolume;
    PlayMuteBG();
}

void AudioManager::OnGamePlayLoad() {
    if (AudioSource* music = BgSource.Get()) {
        // Stopped first so that PlayMuteBG finds the source idle and starts the new clip; a source
        // still playing would be left as it is.
        music->Stop();
        music->clip = gameplayBg;
    }
    currBGVol = kMusicVolume;
    PlayMuteBG();
}

void AudioManager::PlayMuteBG() {
    AudioSource* music = BgSource.Get();
    AudioSource* tap = tapSource.Get();
    if (GlobalClass::SoundOn()) {
        if (music) {
            music->volume = currBGVol;
            music->loop = true;
            if (!music->isPlaying()) music->Play();
        }
        if (tap) tap->volume = 1;
        return;
    }
    // PlayBoostTapAudio plays without asking the switch, so the tap is silenced through its
    // volume.
    if (tap) tap->volume = 0;
    if (music) {
        music->volume = 0;
        music->Stop();
    }
}

void AudioManager::FadeOutBg() { StartRoutine(LerpFadeOut()); }

Routine AudioManager::LerpFadeOut() {
    for (;;) {
        // Looked up again on each pass, as the source may be gone after a frame's wait. From 0.4
        // the volume drops to 0.2, and one frame later to 0.
        AudioSource* music = BgSource.Get();
        if (!music) co_return;
        if (std::fabs(music->volume) > 0.3f) {
            music->volume -= 0.2f;
            co_await NextFrame();
            continue;
        }
        music->volume = 0;
        co_return;
    }
}

void AudioManager::PlayMouseClickSound() {
    // Exactly 1 is on, as everywhere else: a stored 2 must not play the click twice as loud.
    const float volume = GlobalClass::SoundOn() ? 1.0f : 0.0f;
    AudioSource3D::PlayClip2D(touchDownClip, volume);
}

void AudioManager::PlayBoostTapAudio() {
    if (AudioSource* tap = tapSource.Get()) tap->Play();
}

}  // namespace brakmoor
