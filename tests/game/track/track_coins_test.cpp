// Coins dropped by obstacles killed on the shipped track: they go back with the segment
// they fell on, whether it leaves the window, the run is reset or the world is switched.

#include "game/track/coins/coin.h"
#include "game/track/coins/coin_spawner.h"
#include "game/track/opponents/obstacle.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/segments/platform.h"
#include "tests/game/track/track_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brakmoor {
namespace {

// Kills every obstacle still standing on the segment through its hit area, as shots do.
void KillAll(Platform& segment) {
    std::vector<Obstacle*> standing;
    for (const Platform::Placed& placed : segment.obstacles()) {
        if (Obstacle* obstacle = placed.object ? placed.object->GetComponent<Obstacle>() : nullptr) standing.push_back(obstacle);
    }
    for (Obstacle* obstacle : standing) obstacle->GetManHitArea()->OnHit(std::max<int64_t>(obstacle->hitPoints, 1), true);
}

std::vector<Coin*> DroppedOn(const CoinSpawner& spawner, const Platform* segment) {
    std::vector<Coin*> out;
    for (const Ref<Coin>& coin : spawner.allSpawnedCoins) {
        if (coin && coin->isOut() && coin->thisPlatform.Get() == segment) out.push_back(coin.Get());
    }
    return out;
}

// The drops of the segment's obstacles that drop any, by the drop table.
int ExpectedDrop(const Platform& segment) {
    int coins = 0;
    for (const Platform::Placed& placed : segment.obstacles()) coins += CoinSpawner::DropFor(placed.type).count;
    return coins;
}

class TrackCoins : public testing::Test {
protected:
    void SetUp() override {
        spawner = world.spawner();
        coins = CoinSpawner::Instance();
        ASSERT_NE(coins, nullptr);
        spawner->InitPlatforms();
        for (const Ref<Platform>& platform : spawner->ActivePlatforms()) {
            if (ExpectedDrop(*platform) > 0) dropping.push_back(platform.Get());
        }
        ASSERT_GE(dropping.size(), 2u) << "two laid segments with obstacles that drop coins";
    }

    TrackWorld world;
    PlatformSpawner* spawner = nullptr;
    CoinSpawner* coins = nullptr;
    std::vector<Platform*> dropping;
};

TEST_F(TrackCoins, TheSpawnerLivesWithThePoolsInTheStartUpScene) {
    EXPECT_EQ(coins->gameObject()->tag(), "DoNotDestroy");
    EXPECT_EQ(coins->gameObject()->scene(), kPersistentScene);
    EXPECT_EQ(world.pools()->gameObject()->scene(), kPersistentScene);
}

TEST_F(TrackCoins, ASegmentLeavingTheWindowTakesItsCoinsAndLeavesTheNextOnesAlone) {
    Platform* first = dropping[0];
    Platform* later = dropping[1];
    const int firstDrop = ExpectedDrop(*first);
    const int laterDrop = ExpectedDrop(*later);
    KillAll(*first);
    KillAll(*later);
    ASSERT_EQ(static_cast<int>(DroppedOn(*coins, first).size()), firstDrop);
    ASSERT_EQ(static_cast<int>(DroppedOn(*coins, later).size()), laterDrop);
    std::vector<Coin*> firstCoins = DroppedOn(*coins, first);
    world.game().Step(30);  // grown and lying on the track

    // Lay until the first one is handed back; the later one stays in the window.
    while (first->isActive) spawner->SpawnPlatform();
    ASSERT_TRUE(later->isActive);
    for (Coin* coin : firstCoins) {
        EXPECT_FALSE(coin->isOut());
        EXPECT_TRUE(coin->thisPool->IsFree(coin->gameObject()));
    }
    EXPECT_EQ(static_cast<int>(DroppedOn(*coins, later).size()), laterDrop);
}

TEST_F(TrackCoins, ACoinCollectedBeforeItsSegmentGoesIsBackInItsPoolOnce) {
    Platform* first = dropping[0];
    KillAll(*first);
    std::vector<Coin*> dropped = DroppedOn(*coins, first);
    ASSERT_FALSE(dropped.empty());
    world.game().Step(25);
    // Collected: it flies to a target standing where it is and counts in the next step.
    GameObject* at = GameObject::Create("Collector");
    at->transform()->SetPosition(dropped.front()->transform()->position());
    dropped.front()->PullGold(at->transform());
    world.game().Step(2);
    EXPECT_FALSE(dropped.front()->isOut());
    spawner->ResetAll();
    EXPECT_TRUE(world.AllBackOnce());
}

TEST_F(TrackCoins, AWorldSwitchLeavesNoCoinOrObstacleOfTheOldWorldOut) {
    for (Platform* segment : dropping) KillAll(*segment);
    world.game().Step(10);  // killed enemies still falling, coins still growing
    ASSERT_TRUE(world.LoadWorld("world_2"));
    world.game().Step(1);
    EXPECT_TRUE(coins->allSpawnedCoins.empty());
    EXPECT_TRUE(world.AllBackOnce());
}

}  // namespace
}  // namespace brakmoor
