// Small fast bodies with continuous detection never pass through thin walls.

#include "engine/core/transform.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace brakmoor
