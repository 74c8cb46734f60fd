#pragma once
// One gun model of the support helicopter. Its damage follows the player level; Fire
// takes a bullet from the helicopter's pool at the muzzle, turned like it, and launches
// it; a minigun spins its barrel cluster while firing instead of playing a recoil clip.

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/render/highlight_effect.h"
#include "engine/render/particle_system.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

class HelicopterGun : public Component {
    BRAKMOOR_REFLECT(HelicopterGun)
public:
    static constexpr float kBarrelDegreesPerCall = -100.0f;
    static constexpr float kHighlightSeconds = 0.5f;

    bool isMiniGun = false;
    int currGunID = 0;  // 0 to 3, its index in the helicopter's guns
    float fireInterval = 0.2f;
    int64_t gunDamage = 4;
    Ref<AudioSource> gunFireSource;
    std::vector<Ref<HighlightEffect>> gunUpgradeHighlight;  // two in the models
    Ref<Transform> gunTipTrans;
    Ref<ParticleSystem> muzzleFlash;
    Ref<Animation> gunShootAnim;
    Ref<Transform> gunRotor;

    void Awake() override;

    void Fire();
    void RotateBarrel();
    // Damage for the current level, and a brief highlight.
    void OnAttackUpgrade();
    void DisableHighlight();

    const std::string& damageText() const { return gunDamageString; }
    // Shots fired since it was made, for checks of the fire rate.
    int64_t shotsFired() const { return shots; }

private:
    void SetHighlight(bool on);

    std::string gunDamageString;
    int64_t shots = 0;
};

BRAKMOOR_COMPONENT(HelicopterGun, BRAKMOOR_FIELD(isMiniGun), BRAKMOOR_FIELD(currGunID), BRAKMOOR_FIELD(fireInterval),
                   BRAKMOOR_FIELD(gunDamage), BRAKMOOR_FIELD(gunFireSource), BRAKMOOR_FIELD(gunUpgradeHighlight),
                   BRAKMOOR_FIELD(gunTipTrans), BRAKMOOR_FIELD(muzzleFlash), BRAKMOOR_FIELD(gunShootAnim),
                   BRAKMOOR_FIELD(gunRotor), BRAKMOOR_METHOD(Fire), BRAKMOOR_METHOD(RotateBarrel),
                   BRAKMOOR_METHOD(OnAttackUpgrade), BRAKMOOR_METHOD(DisableHighlight));

}  // namespace brakmoor
