// The boss of the boss segment through the shipped start-up and world scenes: its kind
// by the saved level, set up for the level when the segment is laid, woken by the fight,
// and after the soldier fell in the fight, the next attempt's boss with the share left.

#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/segments/boss_platform.h"
#include "game/track/pools/boss_pool.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/enemy_boss_hit_area.h"
#include "tests/game/track/track_world.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Lays the boss segment next; its boss.
EnemyBoss* LayBossSegment(TrackWorld& world) {
    PlatformSpawner* spawner = world.spawner();
    spawner->isSpawningBossPlatform = true;
    spawner->SpawnPlatform();
    const BossPlatform* arena = spawner->GetCurrBossPlatform();
    GameObject* boss = arena ? arena->currBoss() : nullptr;
    return boss ? boss->GetComponent<EnemyBoss>() : nullptr;
}

struct KindCase {
    int32_t savedLevel;
    int kind;
};

void PrintTo(const KindCase& c, std::ostream* out) { *out << "saved level " << c.savedLevel; }

class BossKind : public testing::TestWithParam<KindCase> {};

TEST_P(BossKind, TheSavedLevelModuloThreePicksTheKindAndTheLevelSetsItUp) {
    TrackWorld world({.savedLevel = GetParam().savedLevel});
    GamePlayManager* flow = GamePlayManager::Instance();
    flow->levelValues = GamePlayManager::LevelValuesFor(GetParam().savedLevel + 1);
    world.spawner()->InitPlatforms();
    EnemyBoss* boss = LayBossSegment(world);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(boss->thisPool.Get(), nullptr);
    EXPECT_EQ(boss->thisPool->poolId, GetParam().kind);
    constexpr const char* kTemplates[] = {"BossGolem", "BossWarlord", "BossBoneKing"};
    EXPECT_EQ(boss->gameObject()->name(), kTemplates[GetParam().kind]);
    EXPECT_EQ(flow->GetCurrBoss(), boss);
    // Waiting: set up for the level, in one piece, not fighting, bar hidden.
    EXPECT_EQ(boss->maxHP, flow->levelValues.bossEnemyHealth);
    EXPECT_EQ(boss->hitPoints, boss->maxHP);
    EXPECT_EQ(boss->attackDamage, flow->levelValues.bossEnemyDamage);
    EXPECT_FALSE(boss->isActive);
    EXPECT_FALSE(boss->isKilled);
    EXPECT_TRUE(boss->mainRenderGO->activeSelf());
    EXPECT_FALSE(boss->healthBarBase->activeSelf());

    world.spawner()->OnBeginBossFight();
    EXPECT_TRUE(boss->isActive);
    EXPECT_TRUE(boss->healthBarBase->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, BossKind,
                         testing::Values(KindCase{0, 0}, KindCase{3, 0}, KindCase{6, 0}, KindCase{1, 1}, KindCase{4, 1},
                                         KindCase{7, 1}, KindCase{2, 2}, KindCase{5, 2}, KindCase{8, 2}));

// The soldier falls to the boss's blows after hurting it: his death step saves the share
// the boss had left, the boss fights no more (later hits change nothing), the game resets,
// and the boss of the next attempt at the level starts with that share.
TEST(BossSegment, AfterADeathInTheFightTheNextBossStartsWithTheShareLeft) {
    TrackWorld world;
    GamePlayManager* flow = GamePlayManager::Instance();
    flow->levelValues = GamePlayManager::LevelValuesFor(1);
    flow->OnSceneLoaded("world_1", 2);  // the soldier, his start and the first segments
    Player* soldier = flow->GetPlayer();
    ASSERT_NE(soldier, nullptr);
    world.game().Step(1);
    EnemyBoss* boss = LayBossSegment(world);
    ASSERT_NE(boss, nullptr);
    const int32_t level = LocalDataManager::PlayerLevel();
    const int64_t full = boss->maxHP;
    ASSERT_GT(full, 10);

    soldier->isActive = true;
    flow->BeginBossFight();
    ASSERT_TRUE(boss->isActive);
    ASSERT_TRUE(boss->GetManHitArea()->OnHit(static_cast<double>(full) * 0.6));
    soldier->hitPoints = boss->attackDamage;  // the next blow kills
    ASSERT_TRUE(world.game().StepUntil([&] { return soldier->hitPoints <= 0; }, 45 * 4));
    const float left = boss->GetBossHealthPercent();
    EXPECT_GT(left, 0.0f);
    EXPECT_LE(left, 0.4f + 1e-6f);
    EXPECT_FLOAT_EQ(LocalDataManager::GetPlayerData()->bossHealth, left) << "saved by his death step";
    EXPECT_FALSE(boss->isActive);

    // Bullets still in the air cannot break it and win the level during the reset.
    boss->GetManHitArea()->OnHit(static_cast<double>(full) * 10);
    EXPECT_FALSE(boss->isKilled);
    EXPECT_FLOAT_EQ(boss->GetBossHealthPercent(), left);

    // The fade, then the reset: the boss segment goes back with its boss.
    ASSERT_TRUE(world.game().StepUntil([&] { return !boss->gameObject()->activeSelf(); }, 45 * 5));
    EXPECT_EQ(LocalDataManager::PlayerLevel(), level) << "the level was not won";
    EXPECT_FALSE(GlobalClass::isBossFight);

    EnemyBoss* next = LayBossSegment(world);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->maxHP, full);
    EXPECT_EQ(next->hitPoints, static_cast<int64_t>(static_cast<double>(full) * static_cast<double>(left)));
    EXPECT_FALSE(next->isKilled);
}

}  // namespace
}  // namespace brakmoor
