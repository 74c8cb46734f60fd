#pragma once
// One gun model of the soldier. Fire takes a bullet from the shared pool at the muzzle,
// turned like it, and launches it; a minigun's barrel cluster spins while it engages.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class AudioSource;
class ParticleSystem;

class PlayerGun : public Component {
    BRAKMOOR_REFLECT(PlayerGun)
public:
    static constexpr float kBarrelDegreesPerFrame = -100.0f;

    bool isMiniGun = false;
    // 1 or 2: the rifle animation; 3: the minigun's; anything else: the pistol's.
    int currGunID = 0;
    Ref<AudioSource> gunFireSource;
    Ref<Transform> gunTipTrans;  // bullets start here and fly along its forward
    Ref<ParticleSystem> muzzleFlash;
    Ref<Transform> gunRotor;

    // The damage text is made once per upgrade, never per shot.
    void Fire(int64_t _gunDamage, const std::string& _gunDamageString);
    // Per frame, so the spin follows the frame rate.
    void RotateBarrel();
};

BRAKMOOR_COMPONENT(PlayerGun, BRAKMOOR_FIELD(isMiniGun), BRAKMOOR_FIELD(currGunID), BRAKMOOR_FIELD(gunFireSource),
                   BRAKMOOR_FIELD(gunTipTrans), BRAKMOOR_FIELD(muzzleFlash), BRAKMOOR_FIELD(gunRotor),
                   BRAKMOOR_METHOD(RotateBarrel));

}  // namespace brakmoor
