// Which pool the registry picks for each request.

#include "game/track/pools/pool_manager.h"

#include "engine/core/random.h"
#include "game/track/segments/platform.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace brakmoor {
namespace {

// Builds a small scene whose pools have telling names, then asks the registry for pools and checks
// which names come back. The scene is put together as JSON text, with one shared item prefab
// behind the pools and a registry object that refers to them by name. Where the choice is random,
// a request is repeated and the set of names served is compared with the expected one. Other tests
// check the choice by id, the use of random numbers, the log lines and the full list.
std::string PoolObject(const std::string& name, const std::string& type, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type +
           R"(", "_prefab": "prefab:item", "_initialCount": 1)" + extra + "}]}";
}

class Registry : public testing::Test {
protected:
    void SetUp() override {
        // One prefab fills pools of all kinds. It carries a Platform with start and end points
        // because the track requests below return that component.
        data.Write("prefabs/item.json", R"({"name": "Item", "components": [{"type": "Platform"}],
            "children": [{"name": "start_point"}, {"name": "end_point", "position": [0, 0, 10]}]})");
        data.Write("scenes/index.json", R"({"scenes": ["registry"]})");
        std::string pools;
        for (const char* name : {"JungleStart", "JungleA", "JungleB", "DesertStart", "DesertA", "Desert2Start",
                                 "Desert2A", "Boss", "Bridge"})
            pools += PoolObject(name, "PlatformPool") + ",";
        for (const char* name : {"StaticA", "StaticB", "Tnt", "Small0", "Big0", "Small1", "Big1"})
            pools += PoolObject(name, "ObstaclePool") + ",";
        for (int coins = 2; coins <= 7; ++coins) pools += PoolObject("Coins" + std::to_string(coins), "CoinGroupPool") + ",";
        // Two pools share id 0 with id 1 between them, so the first and the last match can be told
        // apart.
        pools += PoolObject("Bullet0a", "BulletPool", R"(, "bulletPoolID": 0)") + ",";
        pools += PoolObject("Bullet1", "BulletPool", R"(, "bulletPoolID": 1)") + ",";
        pools += PoolObject("Bullet0b", "BulletPool", R"(, "bulletPoolID": 0)") + ",";
        for (const char* boss : {"Boss0", "Boss1", "Boss1b", "Boss2"}) {
            // The character after "Boss" is the id, so "Boss1" and "Boss1b" both get 1.
            const std::string id(1, boss[4]);
            pools += PoolObject(boss, "BossPool", R"(, "poolId": )" + id) + ",";
        }
        // The pool entries each end in a comma, so the registry object has to come last to close
        // the list properly.
        data.Write("scenes/registry.json", R"({"objects": [)" + pools + R"(
          {"name": "Registry", "components": [{"type": "PoolManager",
            "jungleStartPool": "@JungleStart", "junglePoolArray": ["@JungleA", "@JungleB"],
            "desertStartPool": "@DesertStart", "desertPoolArray": ["@DesertA"],
            "desert2StartPool": "@Desert2Start", "desert2PoolArray": ["@Desert2A"],
            "bossPlatformPool": "@Boss", "bridgePlatformPool": "@Bridge",
            "staticObsPoolArray": ["@StaticA", "@StaticB"], "tntObsPool": "@Tnt",
            "platformsObsArray": [{"smallEnemyPoolArray": ["@Small0"], "bigEnemyPoolArray": ["@Big0"]},
                                  {"smallEnemyPoolArray": ["@Small1"], "bigEnemyPoolArray": ["@Big1"]}],
            "TwoCoinSetPoolArray": "@Coins2", "ThreeCoinSetPoolArray": "@Coins3", "FourCoinSetPoolArray": "@Coins4",
            "FiveCoinSetPoolArray": "@Coins5", "SixCoinSetPoolArray": "@Coins6", "SevenCoinSetPoolArray": "@Coins7",
            "bulletPoolArray": ["@Bullet0a", "@Bullet1", "@Bullet0b"],
            "bossPoolArray": ["@Boss0", "@Boss1", "@Boss1b", "@Boss2"]}]}
        ]})");
        // Built only now because the harness loads the scene from the files written above, hence
        // the pointer instead of a plain member.
        game = std::make_unique<GameHarness>(GameHarness::Options{.scene = "registry", .assetRoot = data.root()});
        registry = PoolManager::Instance();
        ASSERT_NE(registry, nullptr);
    }
    // The names of the pools that served over many draws.
    template <class Draw>
    std::set<std::string> Served(Draw draw, int draws = 60) {
        std::set<std::string> names;
        for (int i = 0; i < draws; ++i) {
            // A draw that yields no pool adds no name, so a request that is never served gives an
            // empty set.
            if (Pool* pool = draw()) names.insert(pool->gameObject()->name());
        }
        return names;
    }

    // Declared before the harness and so destroyed after it: the files outlast the game that reads
    // them.
    TempData data;
    std::unique_ptr<GameHarness> game;
    PoolManager* registry = nullptr;
};

struct TrackCase {
    bool changing;
    int id;
    std::set<std::string> pools;
};

TEST_F(Registry, TrackTypeAndChangeChooseTheSegmentPool) {
    // Ids 0 and 1 have their own pools; the others tried, -1, 2, 5 and 7, share the third type's.
    const TrackCase cases[] = {
        {true, 0, {"JungleStart"}},   {false, 0, {"JungleA", "JungleB"}}, {true, 1, {"DesertStart"}},
        {false, 1, {"DesertA"}},      {true, 2, {"Desert2Start"}},        {false, 2, {"Desert2A"}},
        {false, 5, {"Desert2A"}},     {true, 7, {"Desert2Start"}},        {false, -1, {"Desert2A"}},
    };
    for (const TrackCase& c : cases) {
        EXPECT_EQ(Served([&] { return registry->TrackPoolFor(c.changing, c.id); }), c.pools)
            << "changing " << c.changing << " id " << c.id;
    }
    Platform* laid = registry->GetTrack(true, 1);
    ASSERT_NE(laid, nullptr);
    // An instance hangs under its pool's object, so the parent's name tells which pool served it.
    EXPECT_EQ(laid->transform()->parent()->gameObject()->name(), "DesertStart");
    EXPECT_EQ(registry->GetBossPlatform()->transform()->parent()->gameObject()->name(), "Boss");
    EXPECT_EQ(registry->GetBridge()->transform()->parent()->gameObject()->name(), "Bridge");
}

struct ObstacleCase {
    ObstacleType type;
    int platformId;
    std::set<std::string> pools;
};

TEST_F(Registry, ObstacleTypeAndSegmentKindChooseTheObstaclePool) {
    // The mine request ignores the segment kind, so 9 works although only two kinds are set, and
    // the boss type is served from the static pools.
    const ObstacleCase cases[] = {
        {ObstacleType::TNTObstacle, 0, {"Tnt"}},
        {ObstacleType::TNTObstacle, 9, {"Tnt"}},
        {ObstacleType::StaticObstacle, 0, {"StaticA", "StaticB"}},
        {ObstacleType::LevelBoss, 1, {"StaticA", "StaticB"}},
        {ObstacleType::SmallEnemyObs, 0, {"Small0"}},
        {ObstacleType::SmallEnemyObs, 1, {"Small1"}},
        {ObstacleType::BigEnemyObs, 0, {"Big0"}},
        {ObstacleType::BigEnemyObs, 1, {"Big1"}},
        {ObstacleType::BigEnemyObs, 2, {}},  // beyond the array: a set-up error, logged
    };
    for (const ObstacleCase& c : cases) {
        EXPECT_EQ(Served([&] { return registry->ObstaclePoolFor(c.type, c.platformId); }), c.pools)
            << static_cast<int>(c.type) << " on kind " << c.platformId;
    }
    EXPECT_TRUE(game->log().Contains("no enemy pools are set for segment kind 2"));
}

struct CoinCase {
    int maxCount;
    std::set<std::string> pools;
};

TEST_F(Registry, CoinGroupsNeverHoldMoreThanTheSpotAllows) {
    // The choice covers up to three sizes ending at the limit: 5 allows 3, 4 and 5, while 3 allows
    // only 2 and 3 because no smaller group exists. Limits under 2 count as 2, and 40 counts as 7.
    const CoinCase cases[] = {
        {-1, {"Coins2"}},
        {0, {"Coins2"}},
        {2, {"Coins2"}},
        {3, {"Coins2", "Coins3"}},
        {4, {"Coins2", "Coins3", "Coins4"}},
        {5, {"Coins3", "Coins4", "Coins5"}},
        {6, {"Coins4", "Coins5", "Coins6"}},
        {7, {"Coins5", "Coins6", "Coins7"}},
        {40, {"Coins5", "Coins6", "Coins7"}},
    };
    for (const CoinCase& c : cases) {
        // More draws than the default, since up to three pools must all turn up at least once.
        EXPECT_EQ(Served([&] { return registry->CoinGroupPoolFor(c.maxCount); }, 200), c.pools) << c.maxCount;
    }
}

TEST_F(Registry, ASmallSpotDrawsNoRandomNumber) {
    Random::InitState(5);
    const float expected = Random::value();
    // The same seed restarts the sequence. Had either call below drawn a number, the next value
    // would be a later one and differ from the expected first.
    Random::InitState(5);
    registry->CoinGroupPoolFor(2);
    registry->CoinGroupPoolFor(-3);
    EXPECT_EQ(Random::value(), expected);
}

TEST_F(Registry, TheLastBulletPoolWithTheIdBecomesCurrent) {
    registry->SetPlayerBulletPool(0);
    ASSERT_NE(registry->playerBulletPool(), nullptr);
    EXPECT_EQ(registry->playerBulletPool()->gameObject()->name(), "Bullet0b");
    registry->SetHeliBulletPool(1);
    EXPECT_EQ(registry->heliBulletPool()->gameObject()->name(), "Bullet1");
    // An id without a pool clears the earlier choice; the pool of id 1 does not stay current.
    registry->SetHeliBulletPool(4);
    EXPECT_EQ(registry->heliBulletPool(), nullptr);
    GameObject* muzzle = GameObject::Create("Muzzle");
    // With no current pool, a request for a bullet gives null.
    EXPECT_EQ(registry->GetHelicopterBullet<Component>(*muzzle->transform()), nullptr);
}

TEST_F(Registry, TheFirstBossPoolWithTheIdServesAndAMissingKindLogsHerer) {
    // Both "Boss1" and "Boss1b" carry id 1 and the first is taken, the reverse of the bullet
    // pools, where the last one wins.
    EXPECT_EQ(registry->BossPoolFor(1)->gameObject()->name(), "Boss1");
    EXPECT_EQ(registry->BossPoolFor(2)->gameObject()->name(), "Boss2");
    EXPECT_EQ(registry->BossPoolFor(3), nullptr);
    EXPECT_TRUE(game->log().Contains("herer "));
}

TEST_F(Registry, ListsEveryPoolOnce) {
    std::vector<Pool*> all;
    registry->AllPools(all);
    // Segment, obstacle, coin group, bullet and boss pools in that order, 29 in all; the enemy
    // pools nested by segment kind are among the 7.
    EXPECT_EQ(all.size(), 9u + 7u + 6u + 3u + 4u);
}

}  // namespace
}  // namespace brakmoor
