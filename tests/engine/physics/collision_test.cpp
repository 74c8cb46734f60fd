// OnCollisionEnter: who hears it, what it reports, and bodies made of child colliders.

#include "engine/core/transform.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

using namespace physics_test;

// Drops, pushes and rescales bodies in a stepped game, then checks the collision events that reach
// EventRecorder components and the poses that result. Each test builds its GameHarness before any
// object, then steps it a set number of times or until a recorder has heard something. Ground()
// supplies the floor, a bodiless box 1 high centred on the origin. Its top face is therefore at y
// 0.5, which the resting heights and contact points build on.
GameObject* Ground() {
    GameObject* ground = MakeObject("Ground", {0, 0, 0}, BodyKind::None);
    AddBox(ground, {20, 1, 20});
    return ground;
}

TEST(Collision, FallingSphereReportsContactPointNormalAndImpactVelocity) {
    GameHarness game;
    auto* groundLog = Ground()->AddComponent<EventRecorder>();
    GameObject* ball = MakeObject("Ball", {0, 3, 0}, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    auto* ballLog = ball->AddComponent<EventRecorder>();
    ASSERT_TRUE(game.StepUntil([&] { return ballLog->collisions > 0; }, 120));
    EXPECT_EQ(ballLog->collisionObject, "Ground");
    EXPECT_GE(ballLog->contactCount, 1);
    EXPECT_NEAR(ballLog->firstPoint.y, 0.5f, 0.05f) << "the point lies on the ground's top face";
    EXPECT_GT(ballLog->firstNormal.y, 0.99f) << "normals point toward the receiver";
    // The ball's underside falls 2 units, from 2.5 to 0.5, so an impact speed above 5 takes
    // gravity of about 25 / 4 = 6.25 or more.
    EXPECT_LT(ballLog->relativeVelocity.y, -5.0f);
    // The ground has no body, yet it hears the same contact from its own side, with normal and
    // relative velocity reversed.
    EXPECT_EQ(groundLog->collisionObject, "Ball");
    EXPECT_LT(groundLog->firstNormal.y, -0.99f);
    // On the ball's surface: its lowest point, which may have sunk up to one step's travel.
    EXPECT_LE(groundLog->firstPoint.y, 0.5f + 0.01f);
    EXPECT_GT(groundLog->firstPoint.y, 0.5f - 0.2f);
    EXPECT_GT(groundLog->relativeVelocity.y, 5.0f);
}

TEST(Collision, LaterContactsOfTheSamePairArriveAgain) {
    GameHarness game;
    Ground();
    GameObject* ball = MakeObject("Ball", {0, 2, 0}, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    auto* log = ball->AddComponent<EventRecorder>();
    for (int drop = 1; drop <= 3; ++drop) {
        // Equality, not >=: a landing reported twice between two checks jumps past the wanted
        // count, and the wait fails.
        ASSERT_TRUE(game.StepUntil([&] { return log->collisions == drop; }, 120)) << "drop " << drop;
        ball->transform()->SetPosition({0, 2, 0});
    }
    EXPECT_EQ(log->Count("collision", "Ground"), 3);
}

TEST(Collision, ColliderOnAChildReportsToItsOwnObjectAndToTheBody) {
    GameHarness game;
    auto* groundLog = Ground()->AddComponent<EventRecorder>();
    GameObject* body = MakeObject("Body", {0, 3, 0}, BodyKind::Dynamic, true);
    GameObject* part = GameObject::Create("Part", body->transform());
    // The body has no collider of its own. The part's box spans 0.75 to 0.25 below the body's
    // origin, so at rest on the floor the body sits at about 0.5 + 0.75 = 1.25.
    part->transform()->SetLocalPosition({0, -0.5f, 0});
    AddBox(part, Vector3(0.5f));
    auto* bodyLog = body->AddComponent<EventRecorder>();
    auto* partLog = part->AddComponent<EventRecorder>();
    ASSERT_TRUE(game.StepUntil([&] { return partLog->collisions > 0; }, 120));
    EXPECT_EQ(bodyLog->collisions, 1);
    EXPECT_EQ(groundLog->collisionObject, "Part") << "the other collider's own object, not its body's";
    EXPECT_GT(body->transform()->position().y, 1.0f) << "the child's box holds the body up";
}

TEST(Collision, KinematicBodyMovedInFixedUpdatePushesADynamicOne) {
    GameHarness game;
    GameObject* pusher = MakeObject("Pusher", {-3, 0, 0}, BodyKind::Kinematic);
    AddBox(pusher, Vector3(1.0f));
    GameObject* crate = MakeObject("Crate", {0, 0, 0}, BodyKind::Dynamic);
    AddBox(crate, Vector3(1.0f));
    auto* crateLog = crate->AddComponent<EventRecorder>();
    for (int i = 0; i < 60; ++i) {
        // The facing sides start 2 apart and close by 0.1 a step, so contact comes after about 20
        // steps and the rest is one long push, which must count as a single collision.
        pusher->transform()->Translate({0.1f, 0, 0}, Transform::Space::World);
        game.Step();
    }
    EXPECT_EQ(crateLog->Count("collision", "Pusher"), 1);
    EXPECT_GT(crate->transform()->position().x, 1.5f);
}

TEST(Collision, ScaleChangesReshapeTheCollider) {
    GameHarness game;
    Ground();
    GameObject* ball = MakeObject("Ball", {0, 2, 0}, BodyKind::Dynamic, true);
    AddSphere(ball, 0.5f);
    game.Step(90);
    EXPECT_NEAR(ball->transform()->position().y, 1.0f, 0.05f);
    // At rest the centre is at 1.0, so the doubled radius reaches down to 0, half a unit into the
    // floor. The solver has to lift the ball back out.
    ball->transform()->SetLocalScale(Vector3(2.0f));
    game.Step(90);
    EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.05f) << "radius 1 now rests one unit above the top";
}

}  // namespace
}  // namespace brakmoor
