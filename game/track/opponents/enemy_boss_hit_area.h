#pragma once
// A collider of a boss that takes hits. Weighs every hit by its own multiplier before
// the boss takes it, and flashes on every hit it counts.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "game/track/opponents/flashing_hit_area.h"

namespace brakmoor {

class EnemyBoss;

class EnemyBossHitArea : public FlashingHitArea {
    BRAKMOOR_REFLECT(EnemyBossHitArea)
public:
    float hitAreaMultiplier = 1.0f;
    Ref<EnemyBoss> thisBoss;  // the boss among the parents

    void Awake() override;

    EnemyBoss* GetBoss() const { return thisBoss.Get(); }
    // Whether the hit counted: a boss that is broken or not fighting refuses it, without
    // a flash. The boss takes hitAreaMultiplier x damage, truncated toward zero.
    bool OnHit(double damage);
};

BRAKMOOR_COMPONENT(EnemyBossHitArea, BRAKMOOR_BASE(FlashingHitArea), BRAKMOOR_FIELD(hitAreaMultiplier));

}  // namespace brakmoor
