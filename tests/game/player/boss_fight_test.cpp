// The soldier's side of the boss fight on the real boss segment: he stops at its
// "BossTrigger", shoots the boss's hit areas with the gun turned at it, is healed by a
// quarter of his maximum once it breaks, takes no more blows while the popup waits, and
// saves the share a still standing boss had left when he dies.

#include "engine/core/transform.h"
#include "engine/physics/character_locomotion.h"
#include "game/core/game_play_manager.h"
#include "game/core/global_class.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/bullet_hit_win_ui_pool.h"
#include "game/track/enemy_boss.h"
#include "game/track/enemy_boss_hit_area.h"
#include "tests/game/player/soldier_arena.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

constexpr int64_t kPlenty = 1000000;

class BossFight : public testing::Test {
protected:
    void SetUp() override {
        boss = &arena.AddBossArena();
        arena.StartRun();
        player().maxHP = player().hitPoints = kPlenty;
        ASSERT_TRUE(arena.game().StepUntil([] { return GlobalClass::isBossFight; }, 200));
    }
    void TearDown() override { GlobalClass::isBossFight = false; }
    Player& player() { return arena.player(); }
    void Frames(int n) { arena.game().Step(n); }
    float SavedShare() const { return LocalDataManager::GetPlayerData()->bossHealth; }

    SoldierArena arena;
    EnemyBoss* boss = nullptr;
};

TEST_F(BossFight, HeStopsAndShootsTheBossWithTheGunTurnedAtItsAimPoint) {
    EXPECT_EQ(player().state, PlayerState::BossBattle);
    EXPECT_EQ(player().boss().Get(), boss);
    EXPECT_TRUE(boss->isActive);
    EXPECT_TRUE(player().isGunOut());
    EXPECT_EQ(player().FindNextTarget(), boss->playerAimPos.Get());
    const int64_t full = boss->hitPoints;
    ASSERT_TRUE(arena.game().StepUntil([&] { return boss->hitPoints < full; }, 45 * 3));
    EXPECT_GE(arena.hitNumbers().outCount(), 1);
    EXPECT_FALSE(player().locomotion()->isMoving());
    const Transform& holder = *player().gunGO->transform();
    const Vector3 toAim = boss->playerAimPos->position() - holder.position();
    EXPECT_LT(Math::Angle(holder.forward(), Math::Normalized(toAim)), 1.0f);
    const float z = player().transform()->position().z;
    Frames(45);
    EXPECT_NEAR(player().transform()->position().z, z, 0.01f);
    EXPECT_LT(boss->hitPoints, full);
}

TEST_F(BossFight, TheSwordStrikeLandsOnTheBossMainHitArea) {
    const int64_t before = boss->hitPoints;
    player().OnSwordAttack();
    const double weighed = static_cast<double>(player().meleeDamageValue()) * boss->GetManHitArea()->hitAreaMultiplier;
    EXPECT_EQ(boss->hitPoints, before - static_cast<int64_t>(weighed));
    EXPECT_EQ(arena.hitNumbers().outCount(), 1);
}

TEST_F(BossFight, ABrokenBossHealsHimByAQuarterAndNoLaterBlowHurtsHim) {
    player().hitPoints = kPlenty / 2;
    boss->hitPoints = 1;
    ASSERT_TRUE(arena.game().StepUntil([&] { return boss->isKilled; }, 45 * 3));
    // Its blow still in the air, or an enemy that followed him to the arena.
    const int64_t before = player().hitPoints;
    ASSERT_LE(before, kPlenty / 2);
    player().ApplyDamage(kPlenty * 10);
    EXPECT_EQ(player().hitPoints, before);
    EXPECT_TRUE(player().isActive);
    EXPECT_FALSE(player().isFlashing());
    ASSERT_TRUE(arena.game().StepUntil([] { return LocalDataManager::PlayerLevel() == 1; }, 30)) << "the fight ends";
    const float z = player().transform()->position().z;
    Frames(91);
    EXPECT_EQ(player().hitPoints, before + kPlenty / 4);
    player().ApplyDamage(kPlenty * 10);
    EXPECT_TRUE(player().isActive) << "the popup still waits";
    EXPECT_FLOAT_EQ(SavedShare(), 1.0f);

    arena.flow().OnClosePopUp();
    EXPECT_EQ(player().boss().Get(), nullptr);
    EXPECT_FALSE(boss->gameObject()->activeSelf()) << "back in its pool";
    EXPECT_TRUE(arena.game().StepUntil([&] { return player().state == PlayerState::Running; }, 40));
    EXPECT_TRUE(player().locomotion()->isMoving());
    // The next level's stretch is measured from where the boss fell.
    const float stretchStart = z;
    Frames(45);
    EXPECT_GT(player().distanceCovered(), 3);
    EXPECT_FLOAT_EQ(player().distanceCovered(), player().transform()->position().z - stretchStart);
}

TEST_F(BossFight, HisDeathSavesTheShareAStandingBossHasLeft) {
    boss->hitPoints = boss->maxHP * 2 / 5;
    const float share = boss->GetBossHealthPercent();
    player().ApplyDamage(player().hitPoints);
    EXPECT_FALSE(player().isActive);
    EXPECT_FLOAT_EQ(SavedShare(), share);
}

}  // namespace
}  // namespace brakmoor
