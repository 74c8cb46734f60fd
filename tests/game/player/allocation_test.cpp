// A running soldier who draws, fires and puts away his gun and sword over 2,000 frames
// touches no heap once warm: bullets, hit numbers and routines are all reused.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "game/player/bullet.h"
#include "game/player/player.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/pools/pool_manager.h"
#include "game/track/segments/platform.h"
#include "tests/game/player/soldier_arena.h"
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

// Three segments of two enemies each, laid again ahead of the soldier once he is past
// them, as the spawner does: he runs, chooses, draws, shoots, swings and runs on.
class Gauntlet {
public:
    explicit Gauntlet(SoldierArena& arena) : arena_(arena) {
        for (int i = 0; i < 3; ++i) segments_.push_back(&arena.AddSegment(Begin(i), Spots(Begin(i))));
        next_ = 3;
    }
    void Step(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            arena_.game().Step(1);
            gunFrames_ += arena_.player().isGunOut() ? 1 : 0;
            swordFrames_ += arena_.player().isSwordOut() ? 1 : 0;
            for (Platform* segment : segments_) {
                const float begin = segment->transform()->position().z;
                if (arena_.player().transform()->position().z < begin + kLength + 5) continue;
                segment->ReleasePlatform();
                const float ahead = Begin(next_++);
                segment->transform()->SetPosition({0, 0, ahead});
                segment->InitPlatform(nullptr, 0.5f);
            }
        }
    }
    int laid() const { return next_; }
    int gunFrames() const { return gunFrames_; }
    int swordFrames() const { return swordFrames_; }

private:
    static constexpr float kLength = 30;
    static float Begin(int i) { return 4 + kLength * static_cast<float>(i); }
    static std::vector<Vector3> Spots(float begin) { return {{-1.5f, 0, begin + 14}, {1.5f, 0, begin + 22}}; }

    SoldierArena& arena_;
    std::vector<Platform*> segments_;
    int next_ = 0;
    int gunFrames_ = 0;
    int swordFrames_ = 0;
};

TEST(PlayerAllocations, ASoldierFightingHisWayThroughSegmentsOfEnemiesAllocatesNothingPerFrame) {
    SoldierArena arena(8);
    Gauntlet gauntlet(arena);
    arena.StartRun();
    arena.player().maxHP = arena.player().hitPoints = int64_t{1} << 50;
    gauntlet.Step(2200);  // every enemy of the pool once in a fight: its lists, bar and (first hit) flash material made
    const int firstShots = arena.bullets().instanceCount();
    const int laid = gauntlet.laid();
    const int gunFrames = gauntlet.gunFrames();
    const int swordFrames = gauntlet.swordFrames();
    AllocationCount count;
    gauntlet.Step(2000);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_TRUE(arena.player().isActive);
    EXPECT_GE(gauntlet.laid(), laid + 3) << "he got through segments";
    EXPECT_GT(gauntlet.gunFrames(), gunFrames + 200) << "he shot";
    EXPECT_GT(gauntlet.swordFrames(), swordFrames + 50) << "he swung";
    EXPECT_EQ(arena.bullets().instanceCount(), firstShots);
}

}  // namespace
}  // namespace brakmoor
