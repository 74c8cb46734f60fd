/*
 * Turns a barrel's death into a blast: a sphere query collects the hit areas, and each takes the
 * level's damage scaled by EffectAt. The release comes last, after every area has been handled.
 */
#include "game/track/opponents/tnt_obstacle.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/global_class.h"
#include "game/core/settings/saturating.h"
#include "game/progress/local_data_manager.h"
#include "game/track/opponents/obstacle_hit_area.h"

#include <algorithm>

namespace brakmoor {

namespace {
constexpr float kSweep = 0.1f;
constexpr size_t kExpectedHits = 32;
}  // namespace

void TNTObstacle::Awake() { hits_.reserve(kExpectedHits); }

// At distance 1 with radius 4 the share is 0.75, so a damage of 200 hurts by 150. A radius of 0 or
// less gives 0 and avoids the division.
float TNTObstacle::EffectAt(float d, float radius) {
    if (!(radius > 0)) return 0;
    return std::clamp(1.0f - d / radius, 0.0f, 1.0f);
}

void TNTObstacle::OnObstacleKilled() {
    const Vector3 centre = GetPos();
    flow::PlayExplosionAtPos(centre);
    damage = flow::ValueForLevel(GlobalClass::tntBaseDmg, flow::CurrentLevel());
    Physics::SphereCastAll(centre, explosiveRadius, transform()->up(), hits_, kSweep, LayerMask(1u << ObstacleHitArea::kLayer));
    for (const RaycastHit& hit : hits_) {
        Collider* collider = hit.collider.Get();
        if (!collider) continue;  // gone in an earlier blast of the chain
        ObstacleHitArea* area = collider->GetComponent<ObstacleHitArea>();
        if (!area) continue;
        proximity = Math::Distance(centre, area->transform()->position());
        effect = EffectAt(proximity, explosiveRadius);
        // May kill another barrel, whose whole blast then runs inside this call with its own
        // hits_. This barrel is already marked killed, so its own area refuses the hit.
        area->OnHit(Saturating::FromFloat(effect * static_cast<float>(damage)), false);
    }
    ReleaseObstacle();
}

}  // namespace brakmoor
