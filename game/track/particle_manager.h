#pragma once
// The particle service: one hit effect and a few explosion effects that are moved and
// replayed, and a pool of repair effects that return themselves when done.

#include "engine/core/math.h"
#include "engine/core/reflect.h"

#include <vector>

namespace brakmoor {

class GameObjectPool;
class ParticleSystem;

class ParticleManager : public Component {
    BRAKMOOR_REFLECT(ParticleManager)
public:
    Ref<GameObjectPool> repairParticlePool;
    Ref<ParticleSystem> hitParticle;
    std::vector<Ref<ParticleSystem>> explosion;

    void Awake() override;
    void OnDestroy() override;
    static ParticleManager* instance();

    void PlayHitParticle(const Vector3& pos);
    // An index outside `explosion` is logged and ignored.
    void PlayExpParticle(const Vector3& pos, int explosionType);
    void PlayRepairParticle(const Vector3& pos);

private:
    static Ref<ParticleManager> _instance;
};

BRAKMOOR_COMPONENT(ParticleManager, BRAKMOOR_FIELD(repairParticlePool), BRAKMOOR_FIELD(hitParticle),
                   BRAKMOOR_FIELD(explosion));

}  // namespace brakmoor
