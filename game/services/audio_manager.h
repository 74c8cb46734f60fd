#pragma once
// The music and the two interface sounds: menu and gameplay tracks on one source, the
// button click as a one-shot, the tap on its own source. Follows the game-wide sound
// switch (GlobalClass::SoundOn()).

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"

namespace brakmoor {

class AudioSource3D;

class AudioManager : public Component {
    BRAKMOOR_REFLECT(AudioManager)
public:
    static constexpr float kMusicVolume = 0.4f;

    Asset<AudioClip> menuBg;
    Asset<AudioClip> gameplayBg;
    Asset<AudioClip> touchDownClip;
    Ref<AudioSource> BgSource;
    Ref<AudioSource> tapSource;

    void Awake() override;

    static AudioManager* Instance();

    void OnMenuLoad();
    // A run starts: the gameplay track from its beginning.
    void OnGamePlayLoad();
    // Applies the sound switch to the music and the tap source.
    void PlayMuteBG();
    // Lowers the music to silence in a few frames; it keeps playing at volume 0.
    void FadeOutBg();
    void PlayMouseClickSound();
    void PlayBoostTapAudio();

    float currentMusicVolume() const { return currBGVol; }

private:
    Routine LerpFadeOut();

    static Ref<AudioManager> _instance;
    float currBGVol = 1;
    Ref<AudioSource3D> audioSource3D;
};

BRAKMOOR_COMPONENT(AudioManager, BRAKMOOR_FIELD(menuBg), BRAKMOOR_FIELD(gameplayBg), BRAKMOOR_FIELD(touchDownClip),
                   BRAKMOOR_FIELD(BgSource), BRAKMOOR_FIELD(tapSource), BRAKMOOR_METHOD(OnMenuLoad),
                   BRAKMOOR_METHOD(OnGamePlayLoad), BRAKMOOR_METHOD(PlayMuteBG), BRAKMOOR_METHOD(FadeOutBg),
                   BRAKMOOR_METHOD(PlayMouseClickSound), BRAKMOOR_METHOD(PlayBoostTapAudio));

}  // namespace brakmoor
