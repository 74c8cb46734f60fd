// Coins through the real engine: coin groups of every size, dropped coins that pop out,
// grow by 0.05 a frame and fly to the soldier, the drop table, collection counted once,
// and the spawner's list of coins still out over many levels.

#include "game/track/coins/coin.h"

#include "engine/physics/rigidbody.h"
#include "game/track/coins/coin_group.h"
#include "game/track/coins/coin_spawner.h"
#include "game/track/opponents/obstacle.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "tests/game/track/opponents_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// The fixture adds a floor, the three coin pools and a spawner to the opponents' world; the tests
// then get coins from spawner drops, straight from a pool or from laid groups, and step the game.
// A dropped coin grows, may be pulled to the soldier, pays credit and goes back to its pool. The
// spawner's list and the pools' out counts both track the coins in play, and the tests check that
// the two agree with what was dropped, collected or handed back. A coin's goldValue is a key that
// the game flow turns into the credit paid.
class CoinTest : public OpponentsTest {
protected:
    // The pools come before the loop, which reads each prefab's key and registers it with the
    // flow; the tests later look up the credit with GoldValueOf under the same keys.
    void SetUp() override {
        OpponentsTest::SetUp();
        AddFloor();
        AddCoinPools();
        spawner = GameObject::Create("Coin Spawner")->AddComponent<CoinSpawner>();
        for (CoinPool* pool : {pools->smallCoins.Get(), pools->medCoins.Get(), pools->largeCoins.Get()}) {
            flow->AddGoldValue(pool->_prefab->GetComponent<Coin>()->goldValue);
        }
        game.Step(1);
    }

    // A copy of the list, so a test can keep its coins while the spawner's own list changes. The
    // pointers stay usable after collection because coins return to a pool.
    std::vector<Coin*> Out() const {
        std::vector<Coin*> out;
        for (const Ref<Coin>& coin : spawner->allSpawnedCoins) out.push_back(coin.Get());
        return out;
    }

    // This is the key, not the credit: the amount paid is GoldValueOf of it.
    int32_t Key(const Ref<CoinPool>& pool) const { return pool->_prefab->GetComponent<Coin>()->goldValue; }

    CoinSpawner* spawner = nullptr;
};

TEST_F(CoinTest, TheThreeSizesCarryDistinctKeysAndReadAsCoins) {
    std::set<int32_t> keys = {Key(pools->smallCoins), Key(pools->medCoins), Key(pools->largeCoins)};
    // A set drops duplicates, so three entries mean that no two sizes share a key.
    EXPECT_EQ(keys.size(), 3u);
    for (const Ref<CoinPool>& pool : {pools->smallCoins, pools->medCoins, pools->largeCoins}) {
        const GameObject& coin = *pool->_prefab;
        EXPECT_EQ(coin.tag(), "Coin");
        EXPECT_NE(coin.GetComponent<Rigidbody>(), nullptr) << "dropped coins have a body";
    }
}

// The count is exact, while sizes lists the prefab names allowed: a drop need not contain each of
// them.
struct DropCase {
    ObstacleType type;
    int count;
    std::set<std::string> sizes;
};

TEST_F(CoinTest, EachKindOfObstacleDropsItsCoinsFannedOutThenStraightUp) {
    const std::string small = pools->smallCoins->_prefab->name(), medium = pools->medCoins->_prefab->name(),
                      large = pools->largeCoins->_prefab->name();
    for (const DropCase& c : {DropCase{ObstacleType::TNTObstacle, 0, {}}, DropCase{ObstacleType::StaticObstacle, 2, {small}},
                              DropCase{ObstacleType::SmallEnemyObs, 3, {small, medium}},
                              DropCase{ObstacleType::BigEnemyObs, 4, {medium, large}},
                              DropCase{ObstacleType::LevelBoss, 10, {large}}}) {
        // The drops in this test belong to no segment, so releasing nullptr hands back the
        // previous round's coins. Without it the list would add up, to 5 instead of 3 in the third
        // round.
        spawner->OnPlatformRelease(nullptr);
        game.Step(1);
        spawner->Spawn({0, 0, 30}, nullptr, c.type);
        ASSERT_EQ(spawner->allSpawnedCoins.size(), static_cast<size_t>(c.count)) << static_cast<int>(c.type);
        for (Coin* coin : Out()) {
            EXPECT_TRUE(c.sizes.count(coin->gameObject()->name())) << coin->gameObject()->name();
            EXPECT_TRUE(coin->isSpawning);
            EXPECT_EQ(coin->transform()->localScale(), Vector3(0.0f));
            // The body must be free to move, or the launch impulse would have no effect.
            EXPECT_FALSE(coin->thisBody->isKinematic());
        }
    }
    // Pairs of x and z are compared, so five entries mean five different horizontal directions.
    // From index 5 on the impulse has no sideways part; index 9 would be the last of a ten-coin
    // drop.
    std::set<std::pair<float, float>> directions;
    for (int i = 0; i < 5; ++i) directions.insert({Coin::LaunchImpulse(i).x, Coin::LaunchImpulse(i).z});
    EXPECT_EQ(directions.size(), 5u);
    for (int i : {5, 6, 9}) EXPECT_EQ(Coin::LaunchImpulse(i), Vector3(0, 2, 0));
}

TEST_F(CoinTest, ADropGrowsByAFrameFliesToTheSoldierAtTwelveAndCountsOnce) {
    Player* soldier = AddSoldier({0, 0, 0});
    const int64_t credit = LocalDataManager::PlayerCredit();
    spawner->Spawn({0, 0, 2}, nullptr, ObstacleType::StaticObstacle);
    std::vector<Coin*> coins = Out();
    ASSERT_EQ(coins.size(), 2u);
    // After 19 frames the scale is 19 x 0.05 = 0.95, so the coin is still growing; the twentieth
    // frame brings it to 1 and ends the growth.
    for (int frame = 1; frame <= 19; ++frame) {
        game.Step(1);
        EXPECT_NEAR(coins[0]->transform()->localScale().x, 0.05f * static_cast<float>(frame), 1e-4f);
    }
    EXPECT_TRUE(coins[0]->isSpawning);
    game.Step(1);
    EXPECT_FALSE(coins[0]->isSpawning);
    EXPECT_EQ(coins[0]->transform()->localScale(), Vector3(1.0f));
    EXPECT_TRUE(coins[0]->isPulling) << "grown within 5 units of the soldier";
    EXPECT_TRUE(coins[0]->thisBody->isKinematic());

    const float before = Math::Distance(coins[0]->transform()->position(), soldier->transform()->position());
    game.Step(1);
    const float after = Math::Distance(coins[0]->transform()->position(), soldier->transform()->position());
    // With a frame of 1/45 s, 12 units a second would be about 0.27 units a frame.
    EXPECT_NEAR(before - after, 12.0f * game.frameTime(), 0.1f);

    ASSERT_TRUE(game.StepUntil([&] { return !coins[0]->isOut() && !coins[1]->isOut(); }, 45));
    EXPECT_EQ(LocalDataManager::PlayerCredit(), credit + 2 * flow->GoldValueOf(Key(pools->smallCoins)));
    // Releasing a coin that is already back must neither pay again nor upset the pool's count.
    coins[0]->OnRelease();
    game.Step(10);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), credit + 2 * flow->GoldValueOf(Key(pools->smallCoins)));
    EXPECT_EQ(pools->smallCoins->outCount(), 0);
}

TEST_F(CoinTest, AGrownCoinFliesByItselfOnlyWithinFiveUnits) {
    AddSoldier({0, 0, 0});
    // With the soldier put at the origin and the coin at height 0.5, the straight-line distances
    // are about 4.93, 5.02 and 8.02, so the first two cases lie on either side of the limit.
    for (const auto& [distance, pulls] : std::map<float, bool>{{4.9f, true}, {5.0f, false}, {8.0f, false}}) {
        Coin* coin = pools->smallCoins->GetInstance({distance, 0.5f, 0});
        coin->Spawn(nullptr, 0);
        coin->thisBody->SetIsKinematic(true);  // held where it is, to measure
        // Twenty frames of 0.05 are just enough to finish growing, which is when the coin decides
        // whether to fly.
        game.Step(20);
        EXPECT_FALSE(coin->isSpawning);
        EXPECT_EQ(coin->isPulling, pulls) << distance;
        coin->OnRelease();
    }
}

TEST_F(CoinTest, ACoinTouchedWhileGrowingHangsThenFliesOnceGrown) {
    Player* soldier = AddSoldier({0, 0, 0});
    // Nine units away is beyond the reach within which a coin flies by itself, so any movement
    // comes from PullGold.
    Coin* coin = pools->smallCoins->GetInstance({9, 1, 0});
    coin->Spawn(nullptr, 0);
    game.Step(3);
    coin->PullGold(soldier->transform());
    coin->PullGold(nullptr);
    const Vector3 held = coin->transform()->position();
    // Frame 13 since the spawn: at a scale of 0.65 the coin is still growing and must not have
    // moved at all. The 8 frames that follow pass frame 20, where the growth ends.
    game.Step(10);
    EXPECT_EQ(coin->transform()->position(), held);
    game.Step(8);
    EXPECT_LT(Math::Distance(coin->transform()->position(), soldier->transform()->position()),
              Math::Distance(held, soldier->transform()->position()));
    EXPECT_EQ(coin->target.Get(), soldier->transform()) << "the first target stays";
}

TEST_F(CoinTest, ACoinWithinTheCollectDistanceWhenAStepStartsIsCollectedInThatStep) {
    Player* soldier = AddSoldier({0, 0, 0});
    game.Step(1);
    const int64_t credit = LocalDataManager::PlayerCredit();
    // About 0.22 units from the soldier. The coin is taken straight from the pool without Spawn,
    // so there is no growth to wait for.
    Coin* coin = pools->largeCoins->GetInstance(soldier->transform()->position() + Vector3(0.2f, 0, 0.1f));
    coin->PullGold(soldier->transform());
    game.Step(1);
    EXPECT_FALSE(coin->isOut());
    EXPECT_EQ(LocalDataManager::PlayerCredit(), credit + flow->GoldValueOf(Key(pools->largeCoins)));
    // A late pull on a coin that is already back in its pool must not pay a second time.
    coin->PullGold(soldier->transform());
    game.Step(3);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), credit + flow->GoldValueOf(Key(pools->largeCoins))) << "counted once";
}

TEST_F(CoinTest, EveryGroupSizeShowsAllItsCoinsAgainWhenLaidAgain) {
    Player* soldier = AddSoldier({0, 0, -20});
    for (int n = 2; n <= 7; ++n) {
        GameObject* object = Make("opponents/coin_group_" + std::to_string(n), {0, 0, 10});
        auto* group = object->GetComponent<CoinGroup>();
        ASSERT_NE(group, nullptr);
        group->OnSpawn();
        EXPECT_EQ(group->coinCount(), n);
        EXPECT_EQ(group->shownCount(), n);
        std::vector<Coin*> coins;
        group->GetComponentsInChildren(coins, true);
        std::vector<Vector3> places;
        for (Coin* coin : coins) {
            EXPECT_EQ(coin->goldValue, Key(pools->smallCoins));
            // Coins in a group have no body, unlike dropped ones, so their places change just when
            // they are pulled.
            EXPECT_EQ(coin->thisBody.Get(), nullptr);
            places.push_back(coin->transform()->localPosition());
        }
        const int64_t credit = LocalDataManager::PlayerCredit();
        coins[0]->PullGold(soldier->transform());
        coins[1]->PullGold(soldier->transform());
        // The soldier is about 30 units away, roughly 2.5 seconds at 12 units a second, so four
        // seconds leave room.
        ASSERT_TRUE(game.StepUntil([&] { return group->shownCount() == n - 2; }, 45 * 4)) << n;
        EXPECT_EQ(LocalDataManager::PlayerCredit(), credit + 2 * flow->GoldValueOf(Key(pools->smallCoins)));

        group->ReleaseCoinGroup();
        // The second release must do no harm: the counts and places after the group is laid again
        // would show it.
        group->ReleaseCoinGroup();
        object->SetActive(true);
        group->OnSpawn();
        EXPECT_EQ(group->shownCount(), n) << "a group laid again shows all its coins";
        // Compared exactly: the two coins that flew off must be put back in their saved places,
        // not merely near them.
        for (size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(coins[i]->transform()->localPosition(), places[i]);
        EXPECT_TRUE(group->isActive);
    }
}

TEST_F(CoinTest, HandingBackASegmentTakesItsCoinsAndLeavesTheNextOnesAlone) {
    auto* first = GameObject::Create("First")->AddComponent<Platform>();
    auto* second = GameObject::Create("Second")->AddComponent<Platform>();
    spawner->Spawn({0, 0, 30}, first, ObstacleType::BigEnemyObs);
    spawner->Spawn({0, 0, 60}, second, ObstacleType::StaticObstacle);
    ASSERT_EQ(spawner->allSpawnedCoins.size(), 6u);
    spawner->OnPlatformRelease(first);
    ASSERT_EQ(spawner->allSpawnedCoins.size(), 2u);
    for (Coin* coin : Out()) {
        EXPECT_EQ(coin->thisPlatform.Get(), second);
        EXPECT_TRUE(coin->isOut());
    }
    // The big enemy's four coins were medium or large, and the other segment holds small ones, so
    // both of these pools must be empty again.
    EXPECT_EQ(pools->medCoins->outCount() + pools->largeCoins->outCount(), 0);
}

TEST_F(CoinTest, FiftyLevelsOfDropsKeepTheListBoundedAndNeverNameACoinTwice) {
    Player* soldier = AddSoldier({0, 0, 0});
    auto* segment = GameObject::Create("Segment")->AddComponent<Platform>();
    size_t most = 0;
    for (int level = 0; level < 50; ++level) {
        SetLevel(level);
        // Props and enemies fall, some coins are collected, the rest go with the segment.
        for (int i = 0; i < 4; ++i) {
            auto* prop = Place<Obstacle>("opponents/prop_jungle", {static_cast<float>(i * 3 - 4), 0, 3});
            // Set before the hit, so that the coins the prop drops belong to the segment and go
            // back with it.
            prop->thisPlatform = segment;
            prop->GetManHitArea()->OnHit(prop->hitPoints, true);
        }
        spawner->Spawn({0, 0, 40}, segment, ObstacleType::BigEnemyObs);
        game.Step(30);
        most = std::max(most, spawner->allSpawnedCoins.size());
        std::set<Coin*> seen;
        // The insert fails on a repeat. A pooled coin used again while its old entry was still
        // listed would turn up twice here.
        for (Coin* coin : Out()) EXPECT_TRUE(seen.insert(coin).second) << "level " << level;
        spawner->OnPlatformRelease(segment);
        EXPECT_TRUE(spawner->allSpawnedCoins.empty());
    }
    // Four drops of 2 coins and one of 4 make 12, so a higher count would mean coins left over
    // from earlier levels.
    EXPECT_LE(most, 12u);
    for (const Ref<CoinPool>& pool : {pools->smallCoins, pools->medCoins, pools->largeCoins}) {
        EXPECT_EQ(pool->outCount(), 0);
        EXPECT_LE(pool->instanceCount(), 12) << "pools stopped growing";
    }
    (void)soldier;
}

}  // namespace
}  // namespace brakmoor
