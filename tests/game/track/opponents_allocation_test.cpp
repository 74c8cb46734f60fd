// A segment in full fight takes nothing from the heap: ten alerted enemies walking up and
// striking with their bars shown, a boss fight with its two-blow attacks and flashing hit
// areas, props and enemies killed from their pools, and their coins popping out, growing,
// flying to the soldier and being counted.

#include "engine/core/transform.h"
#include "game/track/coins/coin.h"
#include "game/track/coins/coin_spawner.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/enemy_boss_hit_area.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/pools/obstacle_pool.h"
#include "game/track/segments/platform.h"
#include "tests/game/track/opponents_fixture.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <vector>

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

constexpr int64_t kPlenty = int64_t{1} << 50;

class OpponentsAllocations : public OpponentsTest {
protected:
    ObstaclePool* AddObstaclePool(const char* prefab, ObstacleType type, int count) {
        GameObject* object = GameObject::Create(prefab);
        object->SetActive(false);
        auto* pool = object->AddComponent<ObstaclePool>();
        pool->_prefab = Template(prefab);
        pool->_initialCount = count;
        pool->thisType = type;
        object->SetActive(true);
        return pool;
    }

    // One of the pool's obstacles laid on the segment and shot down at once.
    void KillOneFrom(ObstaclePool& pool, const Vector3& at) {
        Obstacle* obstacle = pool.GetInstance(at);
        ASSERT_NE(obstacle, nullptr);
        obstacle->OnSpawn(segment);
        obstacle->GetManHitArea()->OnHit(obstacle->hitPoints, true);
    }

    Platform* segment = nullptr;
};

TEST_F(OpponentsAllocations, TwoThousandFramesOfASegmentInFullFightAllocateNothing) {
    AddFloor();
    Player* soldier = AddSoldier({0, 0, 0});
    ASSERT_NE(soldier, nullptr);
    game.Step(1);  // his start sets his health from the upgrades
    soldier->maxHP = soldier->hitPoints = kPlenty;
    AddCoinPools(20);
    auto* spawner = GameObject::Create("Coin Spawner")->AddComponent<CoinSpawner>();
    for (CoinPool* pool : {pools->smallCoins.Get(), pools->medCoins.Get(), pools->largeCoins.Get()}) {
        flow->AddGoldValue(pool->_prefab->GetComponent<Coin>()->goldValue);
    }
    segment = GameObject::Create("Segment")->AddComponent<Platform>();
    ObstaclePool* props = AddObstaclePool("opponents/prop_jungle", ObstacleType::StaticObstacle, 4);
    ObstaclePool* victims = AddObstaclePool("opponents/enemy_small", ObstacleType::SmallEnemyObs, 4);

    std::vector<ObstacleEnemy*> fighters;
    for (int i = 0; i < 10; ++i) {
        auto* enemy = Place<ObstacleEnemy>(i % 2 ? "opponents/enemy_big" : "opponents/enemy_small",
                                           {static_cast<float>(i % 5) * 1.6f - 3.2f, 0, 6.0f + static_cast<float>(i / 5) * 2});
        ASSERT_NE(enemy, nullptr);
        enemy->transform()->SetRotation(Math::Euler(0, 180, 0));
        fighters.push_back(enemy);
    }
    flow->levelValues.bossEnemyHealth = kPlenty;
    GameObject* bossObject = Make("opponents/boss_warlord", {0, 0, 14});
    auto* boss = bossObject->GetComponent<EnemyBoss>();
    bossObject->transform()->SetRotation(Math::Euler(0, 180, 0));
    boss->SetUpBoss();
    game.Step(1);
    fighters.front()->GetManHitArea()->OnHit(1, true);
    boss->ActivateBoss(segment);
    std::vector<EnemyBossHitArea*> bossAreas;
    boss->GetComponentsInChildren(bossAreas, true);

    auto frame = [&](int f) {
        if (f % 40 == 0) KillOneFrom(*props, {static_cast<float>(f % 3) - 1, 0, 2.5f});
        if (f % 150 == 0) KillOneFrom(*victims, {2, 0, 3});
        if (f % 6 == 0) bossAreas[static_cast<size_t>(f / 6) % bossAreas.size()]->OnHit(3);
        game.Step(1);
    };
    // Two rounds of the pattern first: pools, lists and flash materials reach their size,
    // and so do Bullet's contact and solver scratch with coins of every drop in play.
    for (int f = 0; f < 1200; ++f) frame(f);
    const int64_t creditBefore = LocalDataManager::PlayerCredit();
    const int64_t soldierBefore = soldier->hitPoints;
    const int64_t bossBefore = boss->hitPoints;

    AllocationCount count;
    for (int f = 0; f < 2000; ++f) frame(f);
    EXPECT_EQ(count.Stop(), 0);

    int alerted = 0;
    for (const ObstacleEnemy* enemy : fighters) alerted += enemy->isEnemyAlerted;
    EXPECT_EQ(alerted, 10);
    EXPECT_TRUE(boss->isActive);
    EXPECT_LT(boss->hitPoints, bossBefore);
    EXPECT_LT(soldier->hitPoints, soldierBefore) << "enemies and boss struck";
    EXPECT_GT(LocalDataManager::PlayerCredit(), creditBefore) << "coins reached the soldier";
    EXPECT_LE(spawner->allSpawnedCoins.size(), 16u);
    EXPECT_FALSE(game.log().Contains("ran out of instances"));
}

}  // namespace
}  // namespace brakmoor
