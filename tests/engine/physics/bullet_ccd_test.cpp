// Small fast bodies with continuous detection never pass through thin walls, and one
// that glances off a body's edge is told it hit.

#include "engine/core/transform.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

using namespace physics_test;

struct ShotCase {
    float yawDegrees;
    float pitchDegrees;
};

class FastBullet : public ::testing::TestWithParam<ShotCase> {};

TEST_P(FastBullet, HitsAThinWallEveryTime) {
    const ShotCase c = GetParam();
    GameHarness game;
    GameObject* wall = MakeObject("Wall", {0, 1, 12}, BodyKind::None);
    wall->SetLayer(12);
    AddBox(wall, {80, 40, 0.2f});
    GameObject* bullet = MakeObject("Bullet", {0, 1, 0}, BodyKind::Dynamic);
    bullet->SetLayer(11);
    AddSphere(bullet, 0.05f);
    auto* body = bullet->GetComponent<Rigidbody>();
    body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    body->SetMass(0.05f);
    auto* log = bullet->AddComponent<EventRecorder>();
    game.Step();
    const Vector3 direction = Math::Euler(c.pitchDegrees, c.yawDegrees, 0) * Vector3(0, 0, 1);
    body->SetVelocity(direction * 150.0f);
    game.Step(30);
    EXPECT_EQ(log->Count("collision", "Wall"), 1);
    EXPECT_LT(bullet->transform()->position().z, 12.0f) << "never behind the wall";
}

INSTANTIATE_TEST_SUITE_P(Angles, FastBullet,
                         ::testing::Values(ShotCase{0, 0}, ShotCase{7, 0}, ShotCase{-15, 3}, ShotCase{30, -5},
                                           ShotCase{45, 10}, ShotCase{60, 0}, ShotCase{2.5f, -20}),
                         [](const ::testing::TestParamInfo<ShotCase>& param) {
                             return "Case" + std::to_string(param.index);
                         });

// A shot across a standing capsule at several distances from its axis: any shot the
// capsule turns aside has hit it, including one stopped short by the look-ahead at the
// edge; a shot that passes clear neither turns nor hits.
TEST(FastBullet, AGlancingHitOnACapsuleIsReported) {
    constexpr float kReach = 0.42f + 0.08f;  // capsule radius plus the bullet's
    for (float offset : {0.0f, 0.2f, 0.35f, 0.42f, 0.47f, 0.55f, 0.7f}) {
        GameHarness game;
        GameObject* target = MakeObject("Target", {0, 1, 20}, BodyKind::None);
        target->SetLayer(10);
        AddCapsule(target, 0.42f, 2.1f);
        for (float z : {0.0f, 0.3f}) {  // two phases of the step against the capsule
            GameObject* bullet = MakeObject("Bullet", {offset, 1, z}, BodyKind::Dynamic);
            bullet->SetLayer(11);
            AddSphere(bullet, 0.08f);
            auto* body = bullet->GetComponent<Rigidbody>();
            body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
            body->SetMass(0.05f);
            auto* log = bullet->AddComponent<EventRecorder>();
            game.Step();
            body->SetVelocity({0, 0, 30});
            game.Step(60);
            const bool turned = std::abs(body->velocity().x) > 0.01f || body->velocity().z < 29.9f;
            const bool hit = log->Count("collision", "Target") == 1;
            EXPECT_EQ(hit, turned) << "offset " << offset << " from " << z;
            EXPECT_EQ(hit, offset < kReach) << "offset " << offset << " from " << z;
            Destroy(bullet);
            game.Step();
        }
    }
}

}  // namespace
}  // namespace brakmoor
