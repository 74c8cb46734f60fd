// Bullets through the real physics: one counted hit on the first collision only, the
// hit number for a counted hit, and the return to the pool in the 101st frame after the
// shot whatever the bullet met. Bullets on the boss are tested with the soldier in its fight.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/prefab_library.h"
#include "engine/physics/box_collider.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/bullet.h"
#include "game/progress/upgrade_cost.h"
#include "game/track/pools/bullet_pool.h"
#include "game/track/opponents/obstacle.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {
namespace {

// Fires single bullets down +z from a muzzle one unit above the origin and checks what they leave
// behind in hit points, flight state and pool. Each test gets its own game harness, with a flow
// object at level 1 values, a bullet pool and a muzzle, all made in SetUp before a prop is spawned
// or a shot fired. Props and walls are placed by their z on the line of flight, then the game is
// stepped by hand. The boss fight flag is global, so it is reset on both sides of a test.
class Bullets : public testing::Test {
protected:
    void SetUp() override {
        GameObject* flow = GameObject::Create("GamePlayManager");
        flow->AddComponent<UpgradeCost>();
        flow->AddComponent<GamePlayManager>()->levelValues = GamePlayManager::LevelValuesFor(1);
        pool = Make("player/bullet_pool", {0, 0, 0})->GetComponent<BulletPool>();
        muzzle = GameObject::Create("Muzzle")->transform();
        muzzle->SetPosition({0, 1, 0});
        GlobalClass::ResetToLaunchValues();
    }
    void TearDown() override { GlobalClass::ResetToLaunchValues(); }

    GameObject* Make(std::string_view prefab, const Vector3& position) {
        std::vector<std::string> errors;
        GameObject* source = game.engine().scenes().prefabs().Get(prefab, errors);
        EXPECT_NE(source, nullptr) << (errors.empty() ? std::string(prefab) : errors.front());
        GameObject* object = Instantiate(*source);
        object->transform()->SetPosition(position);
        return object;
    }
    Obstacle* Prop(float z) {
        auto* prop = Make("opponents/prop_jungle", {0, 0, z})->GetComponent<Obstacle>();
        prop->OnSpawn(nullptr);
        return prop;
    }
    Bullet* Shoot(int64_t damage) {
        Bullet* bullet = pool->GetInstance(*muzzle);
        bullet->Fire(damage, std::to_string(damage), true);
        return bullet;
    }
    // Frames until the bullet is back in its pool, at most limit.
    int FramesToReturn(Bullet& bullet, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            game.Step(1);
            if (!bullet.gameObject()->activeSelf()) return frame;
        }
        return -1;
    }

    GameHarness game{GameHarness::Options{}};
    BulletPool* pool = nullptr;
    Transform* muzzle = nullptr;
};

TEST_F(Bullets, CrossingTwoHitAreasCountsOnce) {
    Obstacle* first = Prop(4);
    Obstacle* second = Prop(5);
    const int64_t full = first->hitPoints;
    Bullet* bullet = Shoot(3);
    // The bullet meets the prop at z 4 first and is spent there: 3 points come off that one, and
    // the prop a unit behind keeps its full count.
    game.Step(30);
    EXPECT_EQ(first->hitPoints, full - 3);
    EXPECT_EQ(second->hitPoints, full);
    EXPECT_TRUE(bullet->isSpent());
}

enum class Target { Nothing, Prop, Wall, DeadProp };

// WithParamInterface adds the parameter to the shared fixture, so plain TEST_F cases can go on
// using Bullets without one.
class BulletLife : public Bullets, public testing::WithParamInterface<Target> {};

TEST_P(BulletLife, ReturnsInThe101stFrameAfterTheShotWhateverItHit) {
    if (GetParam() == Target::Prop) Prop(3);
    // Killed only after spawning. It takes no damage, yet its collider still stops the bullet, so
    // the shot ends up spent as on a live prop.
    if (GetParam() == Target::DeadProp) Prop(3)->isKilled = true;
    if (GetParam() == Target::Wall) {
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(12);
        wall->transform()->SetPosition({0, 1, 3});
        wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
    }
    Bullet* bullet = Shoot(2);
    // The limit lies well past 101, so a late return shows its real frame in the failure instead
    // of -1.
    EXPECT_EQ(FramesToReturn(*bullet, 200), 101);
    EXPECT_FALSE(bullet->isFlying());
    EXPECT_EQ(bullet->isSpent(), GetParam() != Target::Nothing);
}

INSTANTIATE_TEST_SUITE_P(Targets, BulletLife,
                         testing::Values(Target::Nothing, Target::Prop, Target::Wall, Target::DeadProp));

TEST_F(Bullets, AKilledObstacleTakesNothing) {
    Obstacle* prop = Prop(3);
    prop->isKilled = true;
    const int64_t before = prop->hitPoints;
    Shoot(5);
    game.Step(30);
    EXPECT_EQ(prop->hitPoints, before);
}

TEST_F(Bullets, DuringABossFightOrdinaryObstaclesTakeNothing) {
    Obstacle* prop = Prop(3);
    const int64_t before = prop->hitPoints;
    Shoot(5);
    // Raised after the shot has left but before a frame runs: what counts is the flag at the
    // moment of impact, not at firing.
    GlobalClass::isBossFight = true;
    game.Step(30);
    EXPECT_EQ(prop->hitPoints, before);
}

TEST_F(Bullets, AReturnedBulletFliesAgainWithItsModelShown) {
    Bullet* bullet = Shoot(1);
    // Something to hit, so the first flight ends spent and the second shot proves that state is
    // cleared on reuse.
    Prop(3);
    ASSERT_EQ(FramesToReturn(*bullet, 200), 101);
    Bullet* again = Shoot(1);
    EXPECT_EQ(again, bullet);
    EXPECT_TRUE(again->isFlying());
    EXPECT_FALSE(again->isSpent());
    EXPECT_TRUE(again->transform()->GetChild(0)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace brakmoor
