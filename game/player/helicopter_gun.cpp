/*
 * Fires single shots of one helicopter gun and keeps the damage they carry. OnAttackUpgrade works
 * out the damage and its text for the current level, and Fire passes both to a pooled bullet. Fire
 * does not look at fireInterval, so the caller has to keep the rate.
 */
#include "game/player/helicopter_gun.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_state.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/render/highlight_effect.h"
#include "engine/render/particle_system.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/global_class.h"
#include "game/player/bullet.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/track/pools/pool_manager.h"

namespace brakmoor {

// On showing, not at the next frame's start: a gun shown by a won level's delayed call
// fires in that same frame.
void HelicopterGun::Awake() {
    Animation* clips = gunShootAnim.Get();
    if (!clips) return;
    if (currGunID == 2) {
        if (AnimationState* shoot = clips->GetState("Shoot AK")) shoot->speed = 3;
    } else if (currGunID == 0) {
        if (AnimationState* shoot = clips->GetState("Shoot")) shoot->speed = 2;
    }
}

void HelicopterGun::Fire() {
    if (GlobalClass::SoundOn()) {
        if (AudioSource* sound = gunFireSource.Get()) sound->Play();
    }
    if (!isMiniGun) {
        if (Animation* clips = gunShootAnim.Get()) clips->Play();
    }
    // A helicopter bullet: it does not alert the enemy it hits.
    PoolManager* pools = PoolManager::Instance();
    // Without a pool or a muzzle no bullet is launched, but the flash still plays and the shot
    // still counts.
    if (Bullet* bullet = pools && gunTipTrans ? pools->GetHelicopterBullet<Bullet>(*gunTipTrans) : nullptr) {
        bullet->Fire(gunDamage, gunDamageString, false);
    }
    if (ParticleSystem* flash = muzzleFlash.Get()) flash->Play();
    ++shots;
}

void HelicopterGun::RotateBarrel() {
    if (Transform* rotor = gunRotor.Get()) rotor->Rotate({0, 0, 1}, kBarrelDegreesPerCall);
}

void HelicopterGun::OnAttackUpgrade() {
    gunDamage = flow::ValueForLevel(flow::HeliGunBaseDamage(), flow::CurrentLevel());
    gunDamageString = NumberHandler::GetString(gunDamage);
    SetHighlight(true);
    // Drops a switch-off still pending from an earlier upgrade. With upgrades at 0 s and 0.3 s the
    // gun stays lit until 0.8 s; otherwise the first call would darken it at 0.5 s.
    CancelInvoke("DisableHighlight");
    Invoke("DisableHighlight", kHighlightSeconds);
}

void HelicopterGun::DisableHighlight() { SetHighlight(false); }

void HelicopterGun::SetHighlight(bool on) {
    for (const Ref<HighlightEffect>& highlight : gunUpgradeHighlight) {
        if (HighlightEffect* effect = highlight.Get()) effect->SetHighlighted(on);
    }
}

}  // namespace brakmoor
