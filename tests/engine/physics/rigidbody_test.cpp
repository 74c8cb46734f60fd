// Rigidbody controls: force modes, drag, constraints, gravity, sleep, and pooled bodies
// coming back where their transform now is.

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

using namespace physics_test;

// Step length in seconds for tests that drive PhysicsWorld directly; those using game.Step take
// the harness's own step.
constexpr float kStep = 0.02f;

struct ForceCase {
    const char* name;
    ForceMode mode;
    float velocityBeforeStep;  // x velocity right after AddForce
    float velocityAfterStep;   // after one step
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// Push 2 on mass 2. Force and Acceleration wait for the step and are scaled by its length, giving
// 1 * 0.02 = 0.02 and 2 * 0.02 = 0.04. Impulse and VelocityChange act at once, giving 2 / 2 = 1
// and 2. Only Force and Impulse divide by the mass.
TEST_P(ForceModes, ChangeVelocityAsTheUsualEngineDoes) {
    const ForceCase& c = GetParam();
    GameHarness game;
    GameObject* object = MakeObject("Crate", {0, 0, 0}, BodyKind::Dynamic);
    AddBox(object, Vector3(1.0f));
    auto* body = object->GetComponent<Rigidbody>();
    body->SetMass(2.0f);
    body->AddForce({2, 0, 0}, c.mode);
    EXPECT_NEAR(body->velocity().x, c.velocityBeforeStep, 1e-5f);
    PhysicsWorld::Instance().FixedStep(kStep);
    EXPECT_NEAR(body->velocity().x, c.velocityAfterStep, 1e-5f);
    // The position moves by the new velocity, not the old one: in the Force case the body starts
    // at rest and still travels 0.02 * 0.02 = 0.0004 in its first step.
    EXPECT_NEAR(object->transform()->position().x, c.velocityAfterStep * kStep, 1e-5f) << "pose written back";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.0f, 2.0f / 2.0f * kStep},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.0f, 2.0f * kStep},
                                           ForceCase{"Impulse", ForceMode::Impulse, 1.0f, 1.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 2.0f, 2.0f}),
                         [](const ::testing::TestParamInfo<ForceCase>& param) { return std::string(param.param.name); });

TEST(Rigidbody, DragSlowsByOneOverOnePlusDragPerStep) {
    GameHarness game;
    GameObject* object = MakeObject("Puck", {0, 0, 0}, BodyKind::Dynamic);
    AddSphere(object, 0.5f);
    auto* body = object->GetComponent<Rigidbody>();
    body->SetDrag(1.0f);
    body->SetVelocity({10, 0, 0});
    for (int i = 0; i < 50; ++i) PhysicsWorld::Instance().FixedStep(kStep);
    // Each step divides the velocity by 1 + drag * step = 1.02, so 50 steps leave 10 / 1.02^50,
    // about 3.72. Continuous decay over the same second would give about 3.68, which the tolerance
    // of 0.01 tells apart.
    EXPECT_NEAR(body->velocity().x, 10.0f / std::pow(1.0f + kStep, 50.0f), 0.01f);
}

TEST(Rigidbody, ConstraintsAndGravity) {
    GameHarness game;
    GameObject* held = MakeObject("Held", {0, 5, 0}, BodyKind::Dynamic, true);
    AddBox(held, Vector3(1.0f));
    auto* body = held->GetComponent<Rigidbody>();
    // Only y movement and rotation are frozen. The torque and gravity must therefore leave no
    // trace, while the push along x still has to carry the body past 0.5.
    body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body->AddTorque({5, 5, 5}, ForceMode::Impulse);
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    GameObject* floating = MakeObject("Floating", {3, 5, 0}, BodyKind::Dynamic, false);
    AddBox(floating, Vector3(1.0f));
    GameObject* falling = MakeObject("Falling", {6, 5, 0}, BodyKind::Dynamic, true);
    AddBox(falling, Vector3(1.0f));
    game.Step(45);
    EXPECT_NEAR(held->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_GT(held->transform()->position().x, 0.5f);
    EXPECT_LT(Math::Angle(held->transform()->rotation(), Math::Identity()), 1e-3f);
    EXPECT_NEAR(floating->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_LT(falling->transform()->position().y, 1.0f);
    // A speed near 9.81 means the 45 steps cover about one second of fall. That takes the box from
    // y 5 to roughly 0.1, well under the limit of 1 above.
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.3f);
}

TEST(Rigidbody, SleepAndWakeUp) {
    GameHarness game;
    GameObject* ground = MakeObject("Ground", {0, -0.5f, 0}, BodyKind::None);
    AddBox(ground, {10, 1, 10});
    // The ground's top is at y 0 and so is the crate's underside, so the crate starts at rest on
    // it and does not have to land first.
    GameObject* crate = MakeObject("Crate", {0, 0.5f, 0}, BodyKind::Dynamic, true);
    AddBox(crate, Vector3(1.0f));
    auto* body = crate->GetComponent<Rigidbody>();
    ASSERT_TRUE(game.StepUntil([&] { return body->IsSleeping(); }, 45 * 5)) << "a resting body falls asleep";
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    GameObject* ball = MakeObject("Ball", {3, 4, 0}, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    auto* ballBody = ball->GetComponent<Rigidbody>();
    game.Step(10);
    // Sleep takes effect between steps: the falling ball loses its velocity at once and then hangs
    // at exactly the same height, with gravity on, until a force wakes it.
    ballBody->Sleep();
    EXPECT_TRUE(ballBody->IsSleeping());
    EXPECT_EQ(ballBody->velocity(), Vector3(0.0f));
    const float y = ball->transform()->position().y;
    game.Step(10);
    EXPECT_EQ(ball->transform()->position().y, y) << "asleep in mid air until woken";
    ballBody->AddForce({0, 1, 0}, ForceMode::Impulse);
    EXPECT_FALSE(ballBody->IsSleeping());
}

// Follows one body through a pool's cycle: fall, switch off, move the transform, switch on. The
// Rigidbody pointer stays in use throughout, as the component outlives being inactive.
TEST(Rigidbody, PooledBodiesComeBackWhereTheirTransformIsAndAtRest) {
    GameHarness game;
    GameObject* coin = MakeObject("Coin", {0, 5, 0}, BodyKind::Dynamic, true);
    AddSphere(coin, 0.2f);
    auto* body = coin->GetComponent<Rigidbody>();
    game.Step(20);
    EXPECT_LT(body->velocity().y, -3.0f);
    coin->SetActive(false);
    const Vector3 parked = coin->transform()->position();
    game.Step(20);
    EXPECT_EQ(coin->transform()->position(), parked) << "out of the simulation while inactive";
    coin->transform()->SetPosition({10, 5, 0});
    coin->SetActive(true);
    // The fall speed from before, more than 3 downward, must be gone as soon as the object is
    // active again, before a step runs.
    EXPECT_EQ(body->velocity(), Vector3(0.0f));
    game.Step(1);
    EXPECT_NEAR(coin->transform()->position().x, 10.0f, 1e-5f);
    EXPECT_GT(coin->transform()->position().y, 4.9f);
    body->SetIsKinematic(true);
    // A kinematic body goes where it is told instead of falling, so after the steps it stands
    // exactly on the target, with no tolerance needed.
    body->MovePosition({12, 5, 0});
    game.Step(3);
    EXPECT_EQ(coin->transform()->position(), Vector3(12, 5, 0));
}

}  // namespace
}  // namespace brakmoor
