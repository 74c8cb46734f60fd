// A running soldier who draws, fires and puts away his gun and sword over 2,000 frames
// touches no heap once warm: bullets, hit numbers and routines are all reused.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "game/player/bullet.h"
#include "game/player/player.h"
#include "game/track/bullet_pool.h"
#include "game/track/pool_manager.h"
#include "tests/game/player/soldier_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/counting_allocator.h"

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

GameObject* Make(GameHarness& game, std::string_view prefab) {
    std::vector<std::string> errors;
    GameObject* source = game.engine().scenes().prefabs().Get(prefab, errors);
    EXPECT_NE(source, nullptr) << (errors.empty() ? std::string(prefab) : errors.front());
    return Instantiate(*source);
}

// Cycles the weapons like a fight does: sword, put away, gun with shots, put away.
void Fight(SoldierStage& stage, int frames) {
    Player& player = stage.player();
    for (int frame = 0; frame < frames; ++frame) {
        const int phase = frame % 180;
        if (phase == 0) player.SetToMelee();
        if (phase == 30 || phase == 60) player.MeleeAttack();
        if (phase == 80) player.SetToRun();
        if (phase == 100) player.SetToGun();
        if (phase > 125 && phase < 170 && phase % 11 == 0) player.GunAttack();
        if (phase == 170) player.SetToRun();
        stage.game().Step(1);
    }
}

TEST(PlayerAllocations, AFightingSoldierAllocatesNothingPerFrame) {
    SoldierStage stage;
    auto* pool = Make(stage.game(), "player/bullet_pool")->GetComponent<BulletPool>();
    auto* pools = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    pools->bulletPoolArray.emplace_back(pool);
    pools->SetHeliBulletPool(0);
    Make(stage.game(), "player/hit_numbers");
    GameObject* wall = GameObject::Create("Wall");
    wall->SetLayer(12);
    wall->transform()->SetPosition({0, 1, 600});
    wall->AddComponent<BoxCollider>()->SetSize({40, 10, 1});
    // Every bullet once in flight, so each has met the physics world before counting.
    std::vector<Bullet*> all;
    for (int i = 0; i < 40; ++i) all.push_back(pool->GetInstance(*stage.player().transform()));
    stage.game().Step(2);
    for (Bullet* bullet : all) pool->ReleaseInstance(bullet);
    stage.StartRun();
    Fight(stage, 720);  // warms pools, routine frames and the animator
    AllocationCount count;
    Fight(stage, 2000);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_TRUE(stage.player().isActive);
}

}  // namespace
}  // namespace brakmoor
