/*
 * Carries an obstacle through its life: OnPoolCreate binds it to a pool, OnSpawn refills its hit
 * points, OnHit drains them, and the killing hit leads through OnObstacleKilled to
 * ReleaseObstacle. A subclass may override OnObstacleKilled to delay the release. isKilled stops
 * further hits, while isActive stays set until the release.
 */
#include "game/track/opponents/obstacle.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/saturating.h"
#include "game/track/coins/coin_spawner.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/pools/obstacle_pool.h"
#include "game/track/segments/platform.h"

namespace brakmoor {

Vector3 Obstacle::GetPos() const { return transform()->position(); }

ObstacleHitArea* Obstacle::GetManHitArea() {
    if (!mainHitArea) mainHitArea = GetComponentInChildren<ObstacleHitArea>(true);
    return mainHitArea.Get();
}

// Without level values the result is 0, so the first hit kills. A propObsHealth of 25 gives a
// barrel 12, the fraction being dropped.
int64_t Obstacle::HitPointsFor(ObstacleType type) {
    const LevelValues* values = flow::CurrentLevelValues();
    if (!values) return 0;
    switch (type) {
        case ObstacleType::StaticObstacle: return values->propObsHealth;
        case ObstacleType::SmallEnemyObs: return values->smallEnemyHealth;
        case ObstacleType::BigEnemyObs: return values->mediumEnemyHealth;
        // Half a prop's, through a 32-bit float as balanced.
        case ObstacleType::TNTObstacle: return static_cast<int64_t>(static_cast<float>(values->propObsHealth) * 0.5f);
        case ObstacleType::LevelBoss: break;
    }
    return 0;
}

void Obstacle::OnPoolCreate(ObstaclePool* _pool) {
    thisPool = _pool;
    if (_pool) thisType = _pool->thisType;
    thisTrans = transform();
    mainHitArea = GetComponentInChildren<ObstacleHitArea>(true);
}

void Obstacle::OnSpawn(Platform* _thisPlatform) {
    thisPlatform = _thisPlatform;
    isActive = true;
    isKilled = false;
    // A boss keeps the maxHP it already has; HitPointsFor would give it 0.
    if (thisType != ObstacleType::LevelBoss) maxHP = HitPointsFor(thisType);
    hitPoints = maxHP;
    if (shouldRandomRotation && Random::value() > 0.5f) {
        Transform& self = *transform();
        // A half turn about the up axis, applied on top of the current rotation.
        self.SetLocalRotation(Math::AngleAxis(180.0f, Math::Up()) * self.localRotation());
    }
}

void Obstacle::OnHit(int64_t damage, bool /*_isPlayer*/) {
    if (!isActive || isKilled) return;
    hitPoints = Saturating::Sub(hitPoints, damage);
    if (hitPoints > 0) return;
    // Set before the calls below, so a hit that comes back during the kill, as from a chain of
    // blasts, is refused at the top.
    isKilled = true;
    if (CoinSpawner* coins = CoinSpawner::Instance()) coins->Spawn(GetPos(), thisPlatform.Get(), thisType);
    if (Platform* platform = thisPlatform.Get()) platform->OnObstacleKilled(this);
    OnObstacleKilled();
}

void Obstacle::OnObstacleKilled() { ReleaseObstacle(); }

void Obstacle::ReleaseObstacle() {
    // A second release does nothing, so the pool gets the instance back once per spawn.
    if (!isActive) return;
    isActive = false;
    if (ObstaclePool* pool = thisPool.Get()) {
        pool->ReleaseInstance(this);
    } else {
        gameObject()->SetActive(false);  // placed by hand, not by a pool
    }
}

}  // namespace brakmoor
