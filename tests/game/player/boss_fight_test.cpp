// The soldier's side of the boss fight on the real boss segment: he stops at its
// "BossTrigger", shoots the boss's hit areas with the gun turned at it, is healed by a
// quarter of his maximum once it breaks, takes no more blows while the popup waits, and
// saves the share a still standing boss had left when he dies. Shots and strikes on the
// boss count only while it fights: before the fight and once he is down they show nothing.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_locomotion.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/bullet.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/pools/bullet_hit_win_ui_pool.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/enemy_boss_hit_area.h"
#include "tests/game/player/soldier_arena.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brakmoor {
namespace {

constexpr int64_t kPlenty = 1000000;

// What hitting the boss left: hit points taken, a flash on any of its areas, hit numbers shown.
struct HitSeen {
    int64_t taken = 0;
    bool flashed = false;
    int numbers = 0;
};

// The soldier running towards the boss segment; the fight has not begun.
class BossArena : public testing::Test {
protected:
    void SetUp() override {
        boss = &arena.AddBossArena();
        arena.StartRun();
        player().maxHP = player().hitPoints = kPlenty;
    }
    void TearDown() override { GlobalClass::ResetToLaunchValues(); }
    Player& player() { return arena.player(); }
    void Frames(int n) { arena.game().Step(n); }
    float SavedShare() const { return LocalDataManager::GetPlayerData()->bossHealth; }

    // A soldier's bullet from 5 units in front of the boss at its aim point, and his sword
    // strike on it, watched for 20 frames.
    HitSeen ShootAndStrike() {
        const int64_t before = boss->hitPoints;
        std::vector<EnemyBossHitArea*> areas;
        boss->GetComponentsInChildren(areas, true);
        HitSeen seen;
        int shown = arena.hitNumbers().outCount();
        auto look = [&] {
            for (const EnemyBossHitArea* area : areas) seen.flashed = seen.flashed || area->isHighlighting;
            const int now = arena.hitNumbers().outCount();
            if (now > shown) seen.numbers += now - shown;
            shown = now;
        };
        Transform* muzzle = GameObject::Create("Muzzle")->transform();
        const Vector3 aim = boss->playerAimPos->position();
        muzzle->SetPosition(aim - Vector3(0, 0, 5));
        muzzle->LookAt(aim);
        arena.bullets().GetInstance(*muzzle)->Fire(7, "7", true);
        player().OnSwordAttack();
        look();
        for (int frame = 0; frame < 20; ++frame) {
            Frames(1);
            look();
        }
        seen.taken = before - boss->hitPoints;
        return seen;
    }

    SoldierArena arena;
    EnemyBoss* boss = nullptr;
};

class BossFight : public BossArena {
protected:
    void SetUp() override {
        BossArena::SetUp();
        ASSERT_TRUE(arena.game().StepUntil([] { return GlobalClass::isBossFight; }, 200));
    }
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

TEST_F(BossFight, HisBulletAndStrikeOnTheFightingBossCount) {
    const HitSeen seen = ShootAndStrike();
    EXPECT_GT(seen.taken, 0);
    EXPECT_TRUE(seen.flashed);
    EXPECT_GE(seen.numbers, 2);
}

TEST_F(BossArena, BeforeTheFightHisBulletAndStrikeOnTheWaitingBossShowNothing) {
    const HitSeen seen = ShootAndStrike();
    ASSERT_FALSE(GlobalClass::isBossFight) << "the fight began during the shot";
    EXPECT_EQ(seen.taken, 0);
    EXPECT_FALSE(seen.flashed);
    EXPECT_EQ(seen.numbers, 0);
}

// The fight is still on while the screen fades, but a boss whose soldier is down no longer fights.
TEST_F(BossFight, OnceHeIsDownBulletsAndStrikesOnTheBossShowNothing) {
    player().ApplyDamage(player().hitPoints);
    ASSERT_FALSE(player().isActive);
    ASSERT_TRUE(arena.game().StepUntil([&] { return arena.hitNumbers().outCount() == 0; }, 45));
    const HitSeen seen = ShootAndStrike();
    ASSERT_TRUE(GlobalClass::isBossFight);
    EXPECT_EQ(seen.taken, 0);
    EXPECT_FALSE(seen.flashed);
    EXPECT_EQ(seen.numbers, 0);
}

}  // namespace
}  // namespace brakmoor
