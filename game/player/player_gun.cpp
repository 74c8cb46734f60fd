/*
 * Each shot plays its sound, launches a pooled bullet from the muzzle and starts the flash; a
 * missing sound, pool, bullet or flash skips only its own step.
 */
#include "game/player/player_gun.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "game/core/settings/global_class.h"
#include "game/player/bullet.h"
#include "game/track/pools/pool_manager.h"

namespace brakmoor {

void PlayerGun::Fire(int64_t _gunDamage, const std::string& _gunDamageString) {
    if (GlobalClass::SoundOn()) {
        if (AudioSource* sound = gunFireSource.Get()) sound->Play();
    }
    // Without a tip of its own, the gun's transform gives the bullet its start and direction.
    Transform* tip = gunTipTrans ? gunTipTrans.Get() : transform();
    // The soldier and the helicopter share bullet pool 0.
    PoolManager* pools = PoolManager::Instance();
    if (Bullet* bullet = pools ? pools->GetHelicopterBullet(*tip) : nullptr) {
        bullet->Fire(_gunDamage, _gunDamageString, true);
    }
    if (ParticleSystem* flash = muzzleFlash.Get()) flash->Play();
}

void PlayerGun::RotateBarrel() {
    if (Transform* rotor = gunRotor.Get()) rotor->Rotate({0, 0, 1}, kBarrelDegreesPerFrame);
}

}  // namespace brakmoor
