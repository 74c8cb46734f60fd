#pragma once
// The soldier's stage with something to fight: a pool registry with the shared bullet
// pool, the hit numbers and a pool of real small enemies, and segments laid by the real
// Platform code with their enemies, a "BeginTrigger" volume and bullet blockers.
//   SoldierArena arena;
//   Platform& segment = arena.AddSegment(2, {{0, 0, 30}, {1, 0, 40}});
//   arena.StartRun();

#include "engine/core/math.h"
#include "engine/platform/store/prefs.h"
#include "tests/game/player/soldier_stage.h"

#include <vector>

namespace brakmoor {

class BossPlatform;
class BulletPool;
class BulletHitWinUIPool;
class EnemyBoss;
class ObstacleEnemy;
class Platform;
class PlatformSpawner;
class PoolManager;

class SoldierArena : public SoldierStage {
public:
    // enemyCount: the small-enemy pool's size.
    explicit SoldierArena(int enemyCount = 8);

    // A segment from z = begin on, its "BeginTrigger" there and its "EndTrigger" 26 on, an enemy on each spot
    // (calm, facing down the track) and a bullet blocker beside the path at each of blockerZ.
    Platform& AddSegment(float begin, const std::vector<Vector3>& spots, const std::vector<float>& blockerZ = {});
    // The enemies the segment placed, in its order.
    std::vector<ObstacleEnemy*> Enemies(const Platform& segment) const;
    // Steps until the soldier has entered the segment's volume (at most limit frames).
    bool RunInto(const Platform& segment, int limit = 200);
    // A running soldier (hit points to spare) who has entered a segment with one enemy
    // far ahead and chosen it; he runs on.
    ObstacleEnemy& ChooseFarEnemy();
    // Puts the enemy x to the side and exactly |dz| from the soldier along z (in floats).
    void PlaceAt(ObstacleEnemy& enemy, float x, float dz);

    // Saved progress on a store of the arena's own, the boss pools, and a spawner whose
    // next segment is the boss segment.
    PlatformSpawner& AddBossPools(const char* boss = "opponents/boss_golem");
    // The boss pools, and the boss segment laid by the spawner at z = 0 (its "BossTrigger"
    // at 12, the boss at 26). Before the run.
    EnemyBoss& AddBossArena(const char* boss = "opponents/boss_golem");

    PoolManager& pools() { return *pools_; }
    BulletPool& bullets() { return *bullets_; }
    BulletHitWinUIPool& hitNumbers() { return *hitNumbers_; }

private:
    Prefs store_;
    PoolManager* pools_ = nullptr;
    BulletPool* bullets_ = nullptr;
    BulletHitWinUIPool* hitNumbers_ = nullptr;
};

}  // namespace brakmoor
