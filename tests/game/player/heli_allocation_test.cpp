// Following, aiming and firing take nothing from the heap once the first shots warmed
// the pools and lists they touch.

#include "engine/core/transform.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "game/track/pool_manager.h"
#include "tests/game/player/heli_stage.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

// The allocation counter is installed by allocation_test.cpp of the same binary.

namespace brakmoor {
namespace {

TEST(HelicopterAllocations, TwoThousandFramesOfFollowingAndFiringAllocateNothing) {
    HeliStage stage;
    stage.camera().curve = {0.0f, 1.2f};
    stage.SetPlayerLevel(8);  // the minigun: the most shots and the barrel spin
    ASSERT_TRUE(stage.TakeOff());
    GameObject& enemy = stage.AddTarget({0, 1, 30});
    HelicopterGun* gun = stage.heli().currentGun();
    ASSERT_EQ(gun->currGunID, 3);
    BulletPool* pool = PoolManager::Instance()->heliBulletPool();
    ASSERT_NE(pool, nullptr);

    ScriptedInput input;
    auto frame = [&](int i) {
        Vector3 soldier = stage.runner().position();
        soldier.z += 7.0f / 45.0f;
        soldier.y = (i % 90) < 30 ? 1.0f : 0.0f;
        stage.runner().SetPosition(soldier);
        enemy.transform()->SetPosition({0, 1, soldier.z + 25.0f});
        input.MoveTo(0, Vector2(stage.camera().WorldToScreenPoint(enemy.transform()->position())));
        // A bullet lives 100 frames and goes back to its pool.
        if (i % 100 == 99) pool->ReleaseAllInstances();
        stage.game().Step(1);
    };
    input.Press(0, {270, 480});
    for (int i = 0; i < 200; ++i) frame(i);
    const int64_t warm = gun->shotsFired();

    AllocationCount count;
    for (int i = 200; i < 2200; ++i) frame(i);
    const long allocations = count.Stop();
    input.Release(0);
    EXPECT_EQ(allocations, 0);
    EXPECT_GE(gun->shotsFired() - warm, 450) << "it fired all along: every fourth frame";
    EXPECT_EQ(stage.heli().lastAimHit().collider->gameObject(), &enemy);
    EXPECT_FALSE(stage.game().log().Contains("ran out of instances"));
}

}  // namespace
}  // namespace brakmoor
