// Following, aiming and firing take nothing from the heap once the first shots warmed
// the pools and lists they touch; the bullets go back to their pool by themselves.

#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/pools/pool_manager.h"
#include "tests/game/player/heli_stage.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <cmath>

// The allocation counter is installed by allocation_test.cpp of the same binary.

namespace brakmoor {
namespace {

TEST(HelicopterAllocations, TwoThousandFramesOfFollowingAndFiringAllocateNothing) {
    HeliStage stage;
    stage.camera().curve = {0.0f, 1.2f};
    stage.SetPlayerLevel(8);  // the minigun: the most shots and the barrel spin
    ASSERT_TRUE(stage.TakeOff());
    ObstacleEnemy* enemy = PlaceEnemy("opponents/enemy_big", {0, 0, 35});
    ASSERT_NE(enemy, nullptr);
    // The stage has no game flow to give level values: hit points to outlast the run.
    enemy->maxHP = enemy->hitPoints = int64_t{1} << 50;
    const Collider* area = enemy->GetManHitArea()->GetComponent<Collider>();
    HelicopterGun* gun = stage.heli().currentGun();
    ASSERT_EQ(gun->currGunID, 3);
    ASSERT_NE(PoolManager::Instance()->heliBulletPool(), nullptr);

    ScriptedInput input;
    auto frame = [&](int i) {
        Vector3 soldier = stage.runner().position();
        soldier.z += 7.0f / 45.0f;
        soldier.y = (i % 90) < 30 ? 1.0f : 0.0f;
        stage.runner().SetPosition(soldier);
        // It stands; once the soldier comes near, the next one stands further on.
        if (enemy->transform()->position().z < soldier.z + 10.0f) enemy->transform()->SetPosition({0, 0, soldier.z + 35.0f});
        input.MoveTo(0, Vector2(stage.camera().WorldToScreenPoint(AimPoint(*enemy))));
        stage.game().Step(1);
    };
    input.Press(0, {270, 480});
    for (int i = 0; i < 200; ++i) frame(i);
    const int64_t warm = gun->shotsFired();
    const int64_t warmHitPoints = enemy->hitPoints;

    AllocationCount count;
    for (int i = 200; i < 2200; ++i) frame(i);
    const long allocations = count.Stop();
    input.Release(0);
    EXPECT_EQ(allocations, 0);
    const int64_t shots = gun->shotsFired() - warm;
    const int framesPerShot = static_cast<int>(std::ceil(gun->fireInterval / stage.game().frameTime()));
    EXPECT_GE(shots, 2000 / (framesPerShot + 1)) << "it fired all along, at the gun's rate";
    EXPECT_EQ(stage.heli().lastAimHit().collider.Get(), area);
    // Shots land, bar those in the air when the enemy moves on; the pool is never short.
    EXPECT_GT((warmHitPoints - enemy->hitPoints) / gun->gunDamage, shots / 2);
    EXPECT_FALSE(stage.game().log().Contains("ran out of instances"));
}

}  // namespace
}  // namespace brakmoor
