// Track generation on the shipped pools and worlds: the start of a level, the window,
// the boss segment, the track type after a boss, resets and world switches.

#include "game/track/segments/platform_spawner.h"

#include "game/progress/local_data_manager.h"
#include "game/track/segments/boss_platform.h"
#include "game/track/segments/bullet_blocker.h"
#include "game/track/segments/platform.h"
#include "tests/game/track/track_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

// Drives the track spawner directly, calling it where play would, and reads the results from the
// live segments, their pools and the saved store. Segments are laid end to end in a sliding
// window; one that starts past the finish makes the following one the boss segment, and laying
// that moves the finish on. Winning the boss fight saves the next track type, while a reset
// returns the track to the pools and starts again from the saved type. The remaining tests cover
// world switches, bullet blockers and pool sizes.
const char* kStart[] = {"Jungle Start", "Desert Start", "Dusk Ruins Start"};

// The two differ only for a saved type outside the known three: 7 is served as type 2.
struct StartCase {
    int savedType;
    int servedType;
};

class LevelStart : public testing::TestWithParam<StartCase> {};

TEST_P(LevelStart, LaysFourSegmentsTheFirstTheStartOfTheSavedTrackType) {
    TrackWorld world({.savedTrackType = GetParam().savedType});
    PlatformSpawner* spawner = world.spawner();
    spawner->InitPlatforms();
    const std::vector<std::string> live = world.LivePoolNames();
    ASSERT_EQ(live.size(), 4u);
    EXPECT_EQ(live[0], kStart[GetParam().servedType]);
    // Cuts the six characters of " Start" from the name: "Dusk Ruins Start" has 16, which leaves
    // the 10 of "Dusk Ruins" as the prefix the other segments must share.
    const std::string type = std::string(kStart[GetParam().servedType]).substr(0, live[0].size() - 6);
    for (size_t i = 1; i < live.size(); ++i) {
        EXPECT_TRUE(live[i].starts_with(type) && live[i] != live[0]) << live[i];
    }
    EXPECT_EQ(spawner->finishPosition, 300.0f);
    // The boss distance lies 150 beyond the finish: 300 + 150.
    EXPECT_EQ(spawner->GetDistToBoss(), 450.0f);
}

INSTANTIATE_TEST_SUITE_P(SavedTypes, LevelStart,
                         testing::Values(StartCase{0, 0}, StartCase{1, 1}, StartCase{2, 2}, StartCase{7, 2}));

TEST(TrackLaying, EachSegmentStartsExactlyWhereThePreviousEnds) {
    TrackWorld world;
    world.spawner()->InitPlatforms();
    // Ten segments are laid in all, so the window has already moved on and the joints checked
    // include ones made after hand-backs.
    for (int i = 0; i < 6; ++i) world.spawner()->SpawnPlatform();
    Transform* previous = nullptr;
    for (const Ref<Platform>& platform : world.spawner()->ActivePlatforms()) {
        ASSERT_TRUE(platform->isActive);
        if (previous) {
            // Position and rotation are compared with a small tolerance, because chained
            // transforms gather rounding error.
            EXPECT_LT(Math::Distance(platform->StartPivot()->position(), previous->position()), 1e-3f);
            EXPECT_LT(Math::Angle(platform->StartPivot()->rotation(), previous->rotation()), 0.01f);
        }
        previous = platform->EndPivotPos();
    }
}

TEST(TrackLaying, TheFirstSegmentStartsAtTheFixedStartSegmentsEnd) {
    TrackWorld world;
    world.spawner()->InitPlatforms();
    const Platform& first = *world.spawner()->ActivePlatforms().front();
    EXPECT_LT(Math::Distance(first.StartPivot()->position(), world.spawner()->startPlatform->EndPivotPos()->position()), 1e-3f);
}

TEST(TrackLaying, TheSixthSegmentHandsBackTheFirstAndTheWindowStaysAtFive) {
    TrackWorld world;
    PlatformSpawner* spawner = world.spawner();
    spawner->InitPlatforms();
    Ref<Platform> first = spawner->ActivePlatforms().front();
    // The start laid four, so this fifth one fills the window and nothing goes back yet.
    spawner->SpawnPlatform();
    EXPECT_EQ(spawner->ActivePlatforms().size(), 5u);
    EXPECT_TRUE(first->isActive);
    spawner->SpawnPlatform();
    EXPECT_EQ(spawner->ActivePlatforms().size(), 5u);
    EXPECT_FALSE(first->isActive);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_TRUE(first->pool()->IsFree(first->gameObject()));
}

TEST(TrackLaying, ASegmentExactlyAtTheFinishDoesNotCallTheBossButTheNextOneDoes) {
    TrackWorld world;
    PlatformSpawner* spawner = world.spawner();
    spawner->InitPlatforms();
    // Segments are 30 long from the start pad's end at z 10: the next origin is at 130.
    spawner->finishPosition = 130;
    // The first four start at 10, 40, 70 and 100, so this one starts at 130, level with the
    // finish. Only a start beyond the finish counts as past it.
    spawner->SpawnPlatform();
    EXPECT_EQ(spawner->PrevPlatform()->transform()->position().z, 130.0f);
    EXPECT_FALSE(spawner->isSpawningBossPlatform);
    // This one starts at 160, past 130, and only raises the flag; the boss segment itself is the
    // next one laid.
    spawner->SpawnPlatform();
    EXPECT_TRUE(spawner->isSpawningBossPlatform);
    spawner->SpawnPlatform();
    EXPECT_EQ(TrackWorld::PoolName(*spawner->PrevPlatform()), "Boss Arena");
    EXPECT_EQ(spawner->GetCurrBossPlatform(), spawner->PrevPlatform());
}

// Three levels along +z as the end triggers would lay them: the boss segment right after
// the first segment past the finish, then the next track type from its start segment.
TEST(TrackLaying, ThreeLevelsOfTrackFollowTheTrackTypesAndSaveThemAfterEachBoss) {
    TrackWorld world({.savedTrackType = 1});
    PlatformSpawner* spawner = world.spawner();
    spawner->InitPlatforms();
    int bosses = 0;
    int expectedType = 1;
    bool pastFinish = false;
    float finish = spawner->finishPosition;
    // The cap of 400 ends the loop if bosses stop coming, and the boss count after it then fails.
    for (int laid = 0; bosses < 3 && laid < 400; ++laid) {
        spawner->SpawnPlatform();
        ASSERT_LE(spawner->ActivePlatforms().size(), 5u);
        const Platform& last = *spawner->PrevPlatform();
        const std::string name = TrackWorld::PoolName(last);
        if (pastFinish) {
            ASSERT_EQ(name, "Boss Arena") << "after a segment past " << finish;
            pastFinish = false;
            ++bosses;
            // The level is won: raised, then the spawner hears of it.
            LocalDataManager::Instance()->SetLevel(LocalDataManager::PlayerLevel() + 1);
            spawner->OnEndBossFight();
            // The type goes round the three: from 1 to 2, then 0, then 1 again.
            expectedType = (expectedType + 1) % 3;
            // The fallback of -1 matches no track type, so a key that was never written cannot
            // pass.
            EXPECT_EQ(world.store().GetInt(LocalDataManager::Instance()->appIdentifier + ".platType", -1),
                      expectedType);
            // The level was raised just above, so adding 1 to the saved level gives the level now
            // being played.
            EXPECT_EQ(spawner->GetDistToBoss(), PlatformSpawner::CalculateFinishDist(LocalDataManager::PlayerLevel() + 1) + 150);
            spawner->SpawnPlatform();
            EXPECT_EQ(TrackWorld::PoolName(*spawner->PrevPlatform()), kStart[expectedType]);
            // Laying the boss segment moved the finish, so the local copy must be read again
            // before later segments are compared with it.
            finish = spawner->finishPosition;
            continue;
        }
        ASSERT_NE(name, "Boss Arena");
        if (last.transform()->position().z > finish) pastFinish = true;
    }
    EXPECT_EQ(bosses, 3);
    // Three wins go once round the three types, so the start type is back at the 1 it began with.
    EXPECT_EQ(spawner->startPlatType, 1 + 3 - 3);
}

TEST(TrackLaying, TheFinishMovesOnByTheNextLevelsLength) {
    TrackWorld world({.savedLevel = 4});
    PlatformSpawner* spawner = world.spawner();
    spawner->InitPlatforms();
    // Saved level 4 is played as the fifth level.
    EXPECT_EQ(spawner->finishPosition, 1500.0f);
    EXPECT_EQ(spawner->GetDistToBoss(), 1650.0f);
    // Raising the flag by hand makes the next segment the boss one without laying 1500 units of
    // track first.
    spawner->isSpawningBossPlatform = true;
    spawner->SpawnPlatform();
    // The next level's 1800 is added to the old finish, giving 3300, instead of replacing it.
    EXPECT_EQ(spawner->finishPosition, 1500.0f + 1800.0f);
}

TEST(TrackReset, EveryInstanceGoesBackOnceAndAFreshTrackIsLaid) {
    TrackWorld world;
    PlatformSpawner* spawner = world.spawner();
    spawner->InitPlatforms();
    // The starts so far are 10, 40, 70 and 100, none past 100. The next, at 130, is, so the second
    // of the extra segments is the boss one.
    spawner->finishPosition = 100;
    for (int i = 0; i < 8; ++i) spawner->SpawnPlatform();  // a boss segment among them
    ASSERT_NE(spawner->GetCurrBossPlatform(), nullptr);
    // A boss returned by its popup before its segment goes back.
    GameObject* boss = spawner->GetCurrBossPlatform()->currBoss();
    ASSERT_NE(boss, nullptr);
    // The boss is now back while his segment still refers to him; the reset must not hand him back
    // a second time.
    world.pools()->BossPoolFor(0)->Release(boss);
    spawner->ResetAll();
    EXPECT_TRUE(spawner->ActivePlatforms().empty());
    EXPECT_TRUE(world.AllBackOnce());
    spawner->InitPlatforms();
    EXPECT_EQ(spawner->ActivePlatforms().size(), 4u);
    EXPECT_EQ(world.LivePoolNames().front(), "Jungle Start");
}

TEST(TrackReset, ADeathKeepsTheTrackTypeUntilABossIsBeaten) {
    TrackWorld world({.savedTrackType = 2});
    PlatformSpawner* spawner = world.spawner();
    spawner->InitPlatforms();
    spawner->isSpawningBossPlatform = true;
    spawner->SpawnPlatform();
    // Laying the boss segment already moves the running type from 2 to 0. The start type stays at
    // 2 until the win, which is why the restart below begins with the dusk ruins.
    EXPECT_EQ(spawner->trackType, 0);
    spawner->ResetAll();  // died in the boss fight
    spawner->InitPlatforms();
    EXPECT_EQ(world.LivePoolNames().front(), "Dusk Ruins Start");
}

TEST(WorldSwitch, LeavesNothingOfTheOldTrackAliveAndTheNewWorldLaysItsOwn) {
    TrackWorld world;
    world.spawner()->InitPlatforms();
    // Set after the start was laid, so the first extra segment, at 130, is past it and the second
    // is the boss one. The old track therefore holds a boss segment when the world changes.
    world.spawner()->finishPosition = 60;
    for (int i = 0; i < 5; ++i) world.spawner()->SpawnPlatform();
    Ref<PlatformSpawner> old = world.spawner();
    ASSERT_TRUE(world.LoadWorld("world_3"));
    // The reference turns empty once the old spawner is destroyed.
    EXPECT_FALSE(old);
    EXPECT_TRUE(world.AllBackOnce());
    world.spawner()->InitPlatforms();
    EXPECT_EQ(world.spawner()->ActivePlatforms().size(), 4u);
    EXPECT_TRUE(world.spawner()->startPlatform->transform()->IsChildOf(world.spawner()->transform()));
}

TEST(BulletBlockers, OpenOneByOneNearestFirstAndNothingWhenAllAreOpen) {
    TrackWorld world;
    world.spawner()->InitPlatforms();
    Platform* ambush = nullptr;
    // Looks through the window and lays up to 40 more segments until one has at least two
    // blockers; with a single one, the order of opening could not be seen.
    for (int i = 0; i < 40 && !ambush; ++i) {
        for (const Ref<Platform>& platform : world.spawner()->ActivePlatforms())
            if (platform->bulletBlockers().size() >= 2) ambush = platform.Get();
        if (!ambush) world.spawner()->SpawnPlatform();
    }
    ASSERT_NE(ambush, nullptr);
    const auto& blockers = ambush->bulletBlockers();
    for (const auto& blocker : blockers) EXPECT_TRUE(blocker->gameObject()->activeSelf());
    // Standing at the last blocker makes it the nearest, so opening them in list order would fail
    // the next check.
    const Vector3 soldier = blockers.back()->transform()->position();
    ambush->DisableBulletBlocker(soldier);
    EXPECT_FALSE(blockers.back()->gameObject()->activeSelf());
    // One call more than there are blockers left: with two, the first pass opens the other and the
    // second already finds none.
    for (size_t i = 0; i < blockers.size(); ++i) ambush->DisableBulletBlocker(soldier);
    for (const auto& blocker : blockers) EXPECT_FALSE(blocker->gameObject()->activeSelf());
    ambush->DisableBulletBlocker(soldier);  // none left: nothing happens
}

// The spawner keeps startPlatformCount + 1 segments out and takes the next before the
// oldest goes back, so each kind's pool holds one more: a run of one kind never grows it.
TEST(ShippedPools, EachSegmentKindHoldsAllTheSpawnerCanHaveOutAtOnce) {
    TrackWorld world;
    // With a start count of 4, five segments are out and a sixth is taken before the oldest goes
    // back.
    const int most = world.spawner()->startPlatformCount + 2;
    for (const auto* kinds : {&world.pools()->junglePoolArray, &world.pools()->desertPoolArray,
                              &world.pools()->desert2PoolArray}) {
        // An empty list would pass the loop below without checking anything.
        ASSERT_FALSE(kinds->empty());
        for (const Ref<PlatformPool>& pool : *kinds) {
            ASSERT_TRUE(pool);
            EXPECT_GE(pool->instanceCount(), most) << pool->gameObject()->name();
        }
    }
}

// A shipped pool of real enemies, emptied: each request beyond it makes one more and logs
// the line once; all of them go back once.
TEST(ShippedPools, AnEmptiedPoolGrowsByOneAndLogsItsLineOncePerGrowth) {
    TrackWorld world;
    ObstaclePool* big = world.pools()->platformsObsArray[0].bigEnemyPoolArray[0].Get();
    ASSERT_NE(big, nullptr);
    const int made = big->instanceCount();
    std::vector<GameObject*> out;
    // Taking exactly as many as were made empties the pool without growing it, so nothing is
    // logged yet.
    for (int i = 0; i < made; ++i) out.push_back(big->Take({}));
    EXPECT_EQ(world.game().log().Count(" pool ran out of instances!"), 0);
    for (int grown = 1; grown <= 2; ++grown) {
        out.push_back(big->Take({}));
        ASSERT_NE(out.back(), nullptr);
        EXPECT_EQ(world.game().log().Count(" pool ran out of instances!"), grown);
        EXPECT_EQ(big->instanceCount(), made + grown);
    }
    for (GameObject* enemy : out) big->Release(enemy);
    EXPECT_TRUE(world.AllBackOnce());
    // The two added instances stayed in the pool, so this request is met from stock and the log
    // count remains 2.
    big->Release(big->Take({}));
    EXPECT_EQ(world.game().log().Count(" pool ran out of instances!"), 2);
}

}  // namespace
}  // namespace brakmoor
