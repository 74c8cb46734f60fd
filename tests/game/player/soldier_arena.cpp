/*
 * Builds a small fighting stage out of real prefabs and components, then steers the soldier
 * through it. The constructor sets up the pools, bullets, hit numbers and camera that later calls
 * rely on; AddSegment then assembles a piece of track by hand and lets Platform fill it, handing
 * back a reference for RunInto and Enemies. The boss calls add their own pools and a spawner to
 * the same pool registry. ChooseFarEnemy and PlaceAt are used together: the first gets an enemy
 * chosen out of range, the second moves it to an exact distance.
 */
#include "tests/game/player/soldier_arena.h"

#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/segments/boss_platform.h"
#include "game/track/pools/boss_pool.h"
#include "game/track/segments/bullet_blocker.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/pools/obstacle_pool.h"
#include "game/track/segments/obstacle_pos.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/segments/platform_spawner.h"
#include "game/track/pools/pool_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace brakmoor {
namespace {

// A prefab that can't be had is recorded as a test failure, with the first load error, or the
// prefab's name if there was none.
GameObject* Template(std::string_view prefab) {
    std::vector<std::string> errors;
    GameObject* source = SceneManager::Instance().prefabs().Get(prefab, errors);
    EXPECT_NE(source, nullptr) << (errors.empty() ? std::string(prefab) : errors.front());
    return source;
}

// The position is relative to the parent, so a caller holding a world z takes the segment's start
// off first.
GameObject* Child(GameObject& parent, std::string_view name, const Vector3& localPosition) {
    GameObject* child = GameObject::Create(name, parent.transform());
    child->transform()->SetLocalPosition(localPosition);
    return child;
}

}  // namespace

SoldierArena::SoldierArena(int enemyCount) {
    // Made inactive and woken at once, as the start-up scene wakes its pools.
    GameObject* root = GameObject::Create("Pools");
    root->SetActive(false);
    GameObject* enemies = GameObject::Create("Small Enemies", root->transform());
    // The prefab, count and type are filled in while the root is still inactive, so the pool has
    // them when SetActive(true) wakes it.
    auto* enemyPool = enemies->AddComponent<ObstaclePool>();
    enemyPool->_prefab = Template("opponents/enemy_small");
    enemyPool->_initialCount = enemyCount;
    enemyPool->thisType = ObstacleType::SmallEnemyObs;
    bullets_ = Instantiate(*Template("player/bullet_pool"), root->transform())->GetComponent<BulletPool>();
    pools_ = root->AddComponent<PoolManager>();
    // Both entries of the pushed row hold the same pool, so small enemies come from it whichever
    // entry is read.
    pools_->platformsObsArray.push_back({{enemyPool}, {enemyPool}});
    pools_->bulletPoolArray.emplace_back(bullets_);
    root->SetActive(true);
    pools_->SetHeliBulletPool(0);
    hitNumbers_ = Instantiate(*Template("player/hit_numbers"))->GetComponent<BulletHitWinUIPool>();
    // The hit numbers are placed through the main camera; without one they go at once.
    GameObject* eye = GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 12, -10});
    eye->transform()->LookAt(Vector3(0, 0, 30));
    eye->AddComponent<Camera>();
    game().Step(1);
}

Platform& SoldierArena::AddSegment(float begin, const std::vector<Vector3>& spots, const std::vector<float>& blockerZ) {
    GameObject* object = GameObject::Create("Segment");
    object->transform()->SetPosition({0, 0, begin});
    Child(*object, "start_point", {0, 0, 0});
    Child(*object, "end_point", {0, 0, 30});
    // The volumes are 8 wide, 2 high and 1 deep, centred at height 1, so they reach from the floor
    // to 2. The end trigger is centred 4 short of the end point, so the soldier meets it while
    // still on this segment.
    for (const auto& [name, z] : {std::pair{"BeginTrigger", 0.0f}, std::pair{"EndTrigger", 26.0f}}) {
        GameObject* volume = Child(*object, name, {0, 1, z});
        volume->SetLayer(14);
        auto* box = volume->AddComponent<BoxCollider>();
        box->SetSize({8, 2, 1});
        box->SetIsTrigger(true);
    }
    for (const Vector3& spot : spots) {
        // Spots come in world coordinates: with begin 2, a spot at z 30 becomes a marker at local
        // z 28. The half turn makes the enemy face the soldier as he comes up the track.
        GameObject* marker = Child(*object, "SmallEnemyObs Spot", spot - Vector3(0, 0, begin));
        marker->transform()->SetRotation(Math::Euler(0, 180, 0));
        marker->AddComponent<ObstaclePos>()->thisType = ObstacleType::SmallEnemyObs;
    }
    for (float z : blockerZ) {
        // At x = 3 and 1.6 wide it covers 2.2 to 3.8, which leaves the middle of the path free,
        // and half its 0.9 height puts its foot on the floor.
        GameObject* blocker = Child(*object, "Sandbags", {3, 0.45f, z - begin});  // beside the path
        blocker->SetLayer(12);
        blocker->AddComponent<BulletBlocker>();
        blocker->AddComponent<BoxCollider>()->SetSize({1.6f, 0.9f, 0.6f});
    }
    // Platform comes last, since its set-up works from the triggers, markers and blockers made
    // above; a child added after InitPlatform would come too late for it.
    auto* segment = object->AddComponent<Platform>();
    segment->OnPoolCreate(nullptr);
    segment->InitPlatform(nullptr, 0.5f);
    return *segment;
}

PlatformSpawner& SoldierArena::AddBossPools(const char* boss) {
    // The progress lives in memory, so a test neither reads nor changes progress saved on disk.
    store_.OpenInMemory();
    auto* data = GameObject::Create("LocalDataManager")->AddComponent<LocalDataManager>();
    data->UseStore(store_);
    data->Load();
    GameObject* root = GameObject::Create("Boss Pools");
    root->SetActive(false);
    auto* bosses = GameObject::Create("Boss 0", root->transform())->AddComponent<BossPool>();
    bosses->_prefab = Template(boss);
    bosses->_initialCount = 1;
    auto* arenas = GameObject::Create("Boss Arena", root->transform())->AddComponent<PlatformPool>();
    arenas->_prefab = Template("track/boss");
    arenas->_initialCount = 1;
    root->SetActive(true);
    pools_->bossPoolArray.emplace_back(bosses);
    pools_->bossPlatformPool = arenas;
    auto* spawner = GameObject::Create("PlatformSpawner")->AddComponent<PlatformSpawner>();
    spawner->isSpawningBossPlatform = true;
    return *spawner;
}

EnemyBoss& SoldierArena::AddBossArena(const char* boss) {
    PlatformSpawner& spawner = AddBossPools(boss);
    // The spawner is called directly instead of waiting for the soldier to reach an end trigger,
    // and the boss can be looked up only after this call.
    spawner.SpawnPlatform();
    BossPlatform* arena = spawner.GetCurrBossPlatform();
    EXPECT_NE(arena, nullptr);
    EnemyBoss* found = arena && arena->currBoss() ? arena->currBoss()->GetComponent<EnemyBoss>() : nullptr;
    EXPECT_NE(found, nullptr);
    game().Step(1);
    return *found;
}

std::vector<ObstacleEnemy*> SoldierArena::Enemies(const Platform& segment) const {
    std::vector<ObstacleEnemy*> out;
    segment.GetObstacleEnemies(out);
    return out;
}

// Compares with this very segment, so still standing on an earlier one does not count. False means
// the limit ran out first.
bool SoldierArena::RunInto(const Platform& segment, int limit) {
    return game().StepUntil([&] { return player().platform() == &segment; }, limit);
}

ObstacleEnemy& SoldierArena::ChooseFarEnemy() {
    StartRun();
    player().maxHP = player().hitPoints = 1000000;
    const float z = player().transform()->position().z;
    // The segment begins 1.5 ahead so that he enters it almost at once, while the enemy, 200 away,
    // stays far outside the gun's range of 10 and no fight starts.
    Platform& segment = AddSegment(z + 1.5f, {{0, 0, z + 200}});
    EXPECT_TRUE(RunInto(segment));
    ObstacleEnemy* enemy = Enemies(segment).front();
    // A target is picked on every 20th frame, so 21 frames are sure to include a choice.
    EXPECT_TRUE(game().StepUntil([&] { return player().target().Get() == enemy; }, 21));
    return *enemy;
}

void SoldierArena::PlaceAt(ObstacleEnemy& enemy, float x, float dz) {
    const Vector3 own = player().transform()->position();
    // The rounded sum can miss the wanted distance by a float step, which would decide the wrong
    // way at a strict limit such as exactly 3. The first loop moves z away from the soldier until
    // it is no longer too near, the second back towards him while it is too far; with dz 0 neither
    // runs.
    float z = own.z + dz;
    const float want = std::fabs(dz);
    while (std::fabs(z - own.z) < want) z = std::nextafter(z, dz < 0 ? -1e9f : 1e9f);
    while (std::fabs(z - own.z) > want) z = std::nextafter(z, own.z);
    enemy.transform()->SetPosition({own.x + x, 0, z});
}

}  // namespace brakmoor
