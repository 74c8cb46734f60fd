// The particle service on the shipped start-up scene: moved-and-replayed effects, and
// pooled repair effects that hand themselves back once finished.

#include "game/track/particle_manager.h"

#include "engine/render/particle_system.h"
#include "game/track/pools/game_object_pool.h"
#include "game/track/pooled_particle_system.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Runs the particle service on the start-up scene and watches the repair pool from outside. A
// repair effect is followed from the pool's free count to its active instance and back, once by
// letting it finish and once by releasing it early, while hit and explosion effects are checked as
// fixed systems that move. The game member comes first because members are built in order, and the
// two lookups after it need the loaded scene.
class Particles : public testing::Test {
protected:
    GameHarness game{{.scene = "startup"}};
    ParticleManager* manager = ParticleManager::instance();
    GameObjectPool* repairs = GameObjectPool::GetPool("Repair");
};

TEST_F(Particles, TheRepairEffectPlaysWhereAskedAndGoesBackWhenDone) {
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(repairs, nullptr);
    // The counts below say something about the service only if it draws from this same pool.
    ASSERT_EQ(manager->repairParticlePool.Get(), repairs);
    const int free = repairs->freeCount();
    manager->PlayRepairParticle({2, 1, 40});
    EXPECT_EQ(repairs->freeCount(), free - 1);
    // Only a starting value, so the pointer is set even when no instance is active; the assertion
    // after the loop catches that case.
    const GameObject* effect = repairs->allInstances().back().Get();
    for (const Ref<GameObject>& instance : repairs->allInstances())
        if (instance->activeSelf()) effect = instance.Get();
    ASSERT_TRUE(effect->activeSelf());
    EXPECT_EQ(effect->transform()->position(), Vector3(2, 1, 40));
    game.Step(2);
    EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->IsAlive(true));
    EXPECT_TRUE(game.StepUntil([&] { return repairs->freeCount() == free; }, 90));
    EXPECT_FALSE(effect->activeSelf());
    game.Step(10);
    // Ten more steps give a second hand-back time to show up as a count above the starting one.
    EXPECT_EQ(repairs->freeCount(), free);  // back once
}

TEST_F(Particles, ReleasingAPlayingEffectHandsItBackAtOnce) {
    manager->PlayRepairParticle({0, 0, 0});
    game.Step(1);
    PooledParticleSystem* playing = nullptr;
    for (const Ref<GameObject>& instance : repairs->allInstances())
        if (instance->activeSelf()) playing = instance->GetComponent<PooledParticleSystem>();
    ASSERT_NE(playing, nullptr);
    // Taken while the effect is out, so one release must raise it by exactly one.
    const int free = repairs->freeCount();
    playing->ReleaseParticleEffect();
    EXPECT_EQ(repairs->freeCount(), free + 1);
    EXPECT_FALSE(playing->gameObject()->activeSelf());
    playing->ReleaseParticleEffect();  // already back: nothing
    EXPECT_EQ(repairs->freeCount(), free + 1);
}

TEST_F(Particles, HitAndBlastsAreMovedAndPlayedAndABadBlastIndexIsLogged) {
    manager->PlayHitParticle({1, 2, 3});
    EXPECT_EQ(manager->hitParticle->transform()->position(), Vector3(1, 2, 3));
    EXPECT_TRUE(manager->hitParticle->isPlaying());
    manager->PlayExpParticle({0, 0, 9}, 1);
    EXPECT_EQ(manager->explosion[1]->transform()->position(), Vector3(0, 0, 9));
    EXPECT_TRUE(manager->explosion[1]->isPlaying());
    // An index with no effect behind it must end in a log line that names the index.
    manager->PlayExpParticle({0, 0, 9}, 7);
    EXPECT_TRUE(game.log().Contains("no explosion effect 7"));
}

}  // namespace
}  // namespace brakmoor
