// Steady play touches no heap: a track with moving enemies, pooled bullets that return
// themselves from their collision callbacks, coins of every kind, a runner, and the
// game's queries every frame.

#include "engine/core/transform.h"
#include "engine/physics/character_locomotion.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/counting_allocator.h"

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

using namespace physics_test;

class Patrol : public Component {
    BRAKMOOR_REFLECT(Patrol)
public:
    float phase = 0;
    Vector3 home{0.0f};
    int touches = 0;
    void FixedUpdate() override {
        phase += 0.04f;
        transform()->SetPosition(home + Vector3(std::sin(phase) * 1.5f, 0, 0));
    }
    void OnTriggerEnter(Collider&) override { ++touches; }
};
BRAKMOOR_COMPONENT(Patrol)

class Shot : public Component {
    BRAKMOOR_REFLECT(Shot)
public:
    int life = 0;
    int hits = 0;
    void OnCollisionEnter(const Collision&) override {
        ++hits;
        gameObject()->SetActive(false);  // back to the pool
    }
    void Update() override {
        if (--life < 0) gameObject()->SetActive(false);
    }
};
BRAKMOOR_COMPONENT(Shot)

class Gun : public Component {
    BRAKMOOR_REFLECT(Gun)
public:
    std::vector<Ref<GameObject>> pool;
    std::vector<RaycastHit> hits;
    std::vector<Collider*> overlaps;
    int fired = 0;
    int queried = 0;
    void Update() override {
        for (const Ref<GameObject>& shot : pool) {
            if (!shot || shot->activeSelf()) continue;
            shot->transform()->SetPosition(transform()->position() + Vector3(0.1f * static_cast<float>(fired % 7), 1, 0));
            shot->SetActive(true);
            shot->GetComponent<Shot>()->life = 100;
            shot->GetComponent<Rigidbody>()->SetVelocity({std::sin(static_cast<float>(fired)) * 5.0f, 0, 150});
            ++fired;
            break;
        }
        RaycastHit hit;
        if (Physics::Raycast(Ray{transform()->position() + Vector3(0, 1, 0), {0, 0, 1}}, hit, 2147483648.0f)) ++queried;
        queried += Physics::SphereCastAll(transform()->position(), 10.0f, {0, 1, 0}, hits, 0.1f, 1u << 10);
        queried += Physics::RaycastAll(Ray{transform()->position() + Vector3(0, 1, 0), {0, 0, 1}}, hits);
        queried += Physics::OverlapSphere(transform()->position(), 3.0f, overlaps);
    }
};
BRAKMOOR_COMPONENT(Gun)

TEST(PhysicsAllocations, SteadyPlayAllocatesNothing) {
    GameHarness game;
    for (int s = 0; s < 5; ++s) {
        GameObject* floor = MakeObject("Segment", {0, -0.5f, 20.0f * static_cast<float>(s) + 10.0f}, BodyKind::None);
        floor->SetLayer(12);
        AddBox(floor, {8, 1, 20});
        GameObject* wall = MakeObject("Blocker", {0, 1.5f, 20.0f * static_cast<float>(s) + 19.0f}, BodyKind::None);
        wall->SetLayer(12);
        AddBox(wall, {8, 3, 0.2f});
        GameObject* volume = MakeObject("EndTrigger", {0, 1, 20.0f * static_cast<float>(s) + 5.0f}, BodyKind::None);
        volume->SetLayer(14);
        AddBox(volume, {8, 2, 0.5f}, true);
    }
    for (int e = 0; e < 30; ++e) {
        const Vector3 home(static_cast<float>(e % 5) - 2.0f, 0.9f, 4.0f + 3.0f * static_cast<float>(e / 5));
        GameObject* enemy = MakeObject("Enemy", home, BodyKind::Kinematic);
        enemy->SetLayer(10);
        AddCapsule(enemy, 0.4f, 1.8f);
        AddSphere(enemy, 1.5f, true);
        auto* patrol = enemy->AddComponent<Patrol>();
        patrol->home = home;
        patrol->phase = static_cast<float>(e);
    }
    for (int c = 0; c < 60; ++c) {
        const BodyKind kind = c % 3 == 0 ? BodyKind::Dynamic : (c % 3 == 1 ? BodyKind::Kinematic : BodyKind::None);
        GameObject* coin = MakeObject("Coin", {static_cast<float>(c % 6) - 2.5f, 1.0f, 2.0f + static_cast<float>(c) * 1.5f},
                                      kind, true);
        coin->SetLayer(9);
        coin->SetTag("Coin");
        AddSphere(coin, 0.3f, true);
        if (kind == BodyKind::Dynamic) AddBox(coin, Vector3(0.3f));
    }
    GameObject* gunObject = GameObject::Create("Gun");
    auto* gun = gunObject->AddComponent<Gun>();
    gun->hits.reserve(64);
    gun->overlaps.reserve(64);
    for (int b = 0; b < 40; ++b) {
        GameObject* shot = MakeObject("Shot", {0, 1, 0}, BodyKind::Dynamic);
        shot->SetLayer(11);
        AddSphere(shot, 0.05f);
        shot->GetComponent<Rigidbody>()->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        shot->AddComponent<Shot>();
        shot->SetActive(false);
        gun->pool.push_back(shot);
    }
    GameObject* runner = GameObject::Create("Runner");
    runner->SetLayer(8);
    runner->transform()->SetPosition({0, 0.05f, 0});
    AddCapsule(runner, 0.4f, 1.8f)->SetCenter({0, 0.9f, 0});
    auto* locomotion = runner->AddComponent<CharacterLocomotion>();
    locomotion->speed = 1.0f;
    locomotion->SetForwardMotion(true);

    game.Step(400);  // warm up: pools, pair caches and scratch arrays reach their size
    AllocationCount count;
    game.Step(600);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_GT(gun->fired, 500);
    EXPECT_GT(gun->queried, 1000);
}

// A pool fills itself by switching each new instance on and off within one frame; its
// static colliders enter the world only when handed out, and that allocates nothing.
TEST(PhysicsAllocations, StaticCollidersSwitchedOffBeforeTheirFirstStepCostNothingLater) {
    GameHarness game;
    std::vector<GameObject*> pooled;
    for (int i = 0; i < 40; ++i) {
        GameObject* segment = MakeObject("Pooled Segment", {0, -0.5f, 30.0f * static_cast<float>(i)}, BodyKind::None);
        segment->SetLayer(12);
        AddBox(segment, {8, 1, 30});
        AddBox(segment, {8, 2, 0.5f}, true);
        segment->SetActive(false);
        pooled.push_back(segment);
    }
    game.Step(2);
    EXPECT_EQ(PhysicsWorld::Instance().objectsInWorld(), 0) << "parked, nothing of them is stepped";
    // One hand-out first: Bullet's broadphase grows its scratch stack on its first use.
    pooled.front()->SetActive(true);
    game.Step(1);
    AllocationCount count;
    for (GameObject* segment : pooled) {
        segment->SetActive(true);
        game.Step(1);
    }
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(PhysicsWorld::Instance().objectsInWorld(), 2 * static_cast<int>(pooled.size()));
}

// A pooled coin: a trigger and a body on its root, a solid collider on a child that is
// part of the body's shape. Switching it off disables the body before the child, which
// must not send the child into the world as a static collider on the way out (and out
// again as a member when it comes back).
TEST(PhysicsAllocations, PooledBodiesWithAChildColliderComeAndGoWithoutAllocating) {
    GameHarness game;
    GameObject* floor = MakeObject("Floor", {0, -0.5f, 0}, BodyKind::None);
    AddBox(floor, {40, 1, 40});
    std::vector<GameObject*> coins;
    for (int i = 0; i < 40; ++i) {
        GameObject* coin = GameObject::Create("Coin");
        AddSphere(coin, 0.4f, true);
        auto* body = coin->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        GameObject* bounce = GameObject::Create("Bounce", coin->transform());
        AddSphere(bounce, 0.2f);
        coin->SetActive(false);  // filled at load
        coins.push_back(coin);
    }
    game.Step(2);
    // Parked coins are out of Bullet's world; in play each is its body (the bounce sphere
    // its shape) and its trigger riding it.
    const int parked = PhysicsWorld::Instance().objectsInWorld();
    EXPECT_EQ(parked, 1) << "the floor alone";
    for (GameObject* coin : coins) coin->SetActive(true);
    game.Step(3);
    EXPECT_EQ(PhysicsWorld::Instance().objectsInWorld(), parked + 2 * static_cast<int>(coins.size()));
    for (GameObject* coin : coins) coin->SetActive(false);
    game.Step(1);
    EXPECT_EQ(PhysicsWorld::Instance().objectsInWorld(), parked);

    // Out in bursts of varying size, each coin for a varying while, as drops come and go.
    std::vector<int> outFor(coins.size(), 0);
    auto frame = [&](int f) {
        const int burst = f % 45 == 0 ? 2 + (f / 45) % 9 : 0;
        for (size_t i = 0, taken = 0; i < coins.size() && static_cast<int>(taken) < burst; ++i) {
            if (coins[i]->activeSelf()) continue;
            coins[i]->transform()->SetPosition({static_cast<float>(i % 7) - 3.0f, 1, static_cast<float>(i % 5)});
            coins[i]->SetActive(true);
            auto* body = coins[i]->GetComponent<Rigidbody>();
            body->SetIsKinematic(false);
            body->AddForce({0, 2, 0}, ForceMode::Impulse);
            outFor[i] = 30 + static_cast<int>((i * 37 + static_cast<size_t>(f)) % 200);
            ++taken;
        }
        for (size_t i = 0; i < coins.size(); ++i) {
            if (!coins[i]->activeSelf() || --outFor[i] > 0) continue;
            coins[i]->GetComponent<Rigidbody>()->SetIsKinematic(true);
            coins[i]->SetActive(false);
        }
        game.Step(1);
    };
    // Warm-up: every coin out at once, so Bullet's contact and solver scratch reach their
    // size, then a stretch of the pattern.
    for (size_t i = 0; i < coins.size(); ++i) {
        coins[i]->transform()->SetPosition({static_cast<float>(i % 8) - 4.0f, 1, static_cast<float>(i / 8)});
        coins[i]->SetActive(true);
        coins[i]->GetComponent<Rigidbody>()->SetIsKinematic(false);
        outFor[i] = 60;
    }
    for (int f = 1; f < 600; ++f) frame(f);
    AllocationCount count;
    for (int f = 0; f < 2000; ++f) frame(f);
    EXPECT_EQ(count.Stop(), 0);
}

}  // namespace
}  // namespace brakmoor
