#include "game/track/opponents/enemy_boss_hit_area.h"

#include "game/core/settings/saturating.h"
#include "game/track/opponents/enemy_boss.h"

namespace brakmoor {

void EnemyBossHitArea::Awake() {
    FlashingHitArea::Awake();
    if (!thisBoss) thisBoss = GetComponentInParent<EnemyBoss>();
}

bool EnemyBossHitArea::OnHit(double damage) {
    EnemyBoss* boss = thisBoss.Get();
    if (!boss || boss->isKilled) return false;
    // A boss that is not fighting (still waiting, or its soldier down) shows no hit either.
    if (!boss->OnBossHit(Saturating::FromDouble(static_cast<double>(hitAreaMultiplier) * damage))) return false;
    Flash();
    return true;
}

}  // namespace brakmoor
