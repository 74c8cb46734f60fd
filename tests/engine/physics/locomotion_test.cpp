// The runner's locomotion on a track of boxes: running, steps, jumping, sliding,
// walls, and what it reports to its animation.

#include "engine/core/transform.h"
#include "engine/physics/character_locomotion.h"
#include "engine/physics/locomotion_animation_sink.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

using namespace physics_test;

// Sends a CharacterLocomotion along tracks made of boxes and checks where it gets to, how its
// capsule changes and what it reports. Segment() lays bodiless boxes on the track layer, and
// Runner() builds the capsule with its feet at the given point. A test then sets a direction or
// forward motion, steps the harness and reads the transform. SinkProbe records what reaches the
// animation sink, while EventRecorder and TagReader record trigger volumes met on the way.
constexpr int kPlayer = 8;
constexpr int kTrack = 12;

GameObject* Segment(const std::string& name, const Vector3& center, const Vector3& size) {
    GameObject* segment = MakeObject(name, center, BodyKind::None);
    segment->SetLayer(kTrack);
    AddBox(segment, size);
    return segment;
}

CharacterLocomotion* Runner(const Vector3& feet, float speed) {
    GameObject* runner = GameObject::Create("Runner");
    runner->SetLayer(kPlayer);
    runner->transform()->SetPosition(feet);
    auto* capsule = AddCapsule(runner, 0.5f, 2.0f);
    // Half the height of 2, which puts the capsule's bottom at the object's origin, so the
    // transform's y is the height of the feet.
    capsule->SetCenter({0, 1, 0});
    auto* locomotion = runner->AddComponent<CharacterLocomotion>();
    locomotion->speed = speed;
    return locomotion;
}

TEST(Locomotion, CrossesAHundredSegmentsWithSmallStepsWithoutFallingOrStopping) {
    GameHarness game;
    constexpr int kSegments = 100;
    constexpr float kLength = 5.0f;
    for (int i = 0; i < kSegments; ++i) {
        // Tops step up and down by up to 0.2 between segments.
        const float top = 0.1f * static_cast<float>((i * 7) % 3);
        // The tops repeat 0, 0.1, 0.2 and then drop back to 0. The box is 1 high, so its centre
        // lies 0.5 under the top.
        Segment("Segment" + std::to_string(i), {0, top - 0.5f, kLength * static_cast<float>(i) + kLength * 0.5f},
                {4, 1, kLength});
    }
    // Floor from z 500 to 540, so the runner still has ground under it when the loop ends past the
    // last segment.
    Segment("RunOut", {0, -0.5f, kLength * kSegments + 20.0f}, {4, 1, 40});
    CharacterLocomotion* runner = Runner({0, 0.1f, 1}, 10.0f);
    runner->SetForwardMotion(true);
    Transform* body = runner->transform();
    const float end = kLength * kSegments;
    float lastZ = body->position().z;
    int frames = 0;
    // The frame limit ends the loop if the runner never arrives. At 60 frames a second the 500
    // units take about 3,000 frames, well inside 4,000.
    while (body->position().z < end && frames < 4000) {
        game.Step(15);
        frames += 15;
        const Vector3 at = body->position();
        ASSERT_GT(at.y, -0.05f) << "fell through at z " << at.z;
        ASSERT_LT(at.y, 0.5f) << "launched at z " << at.z;
        // Fifteen frames at 10 units a second and 60 frames a second cover 2.5 units, so 2.0
        // leaves a little room for steps but not for a stop.
        ASSERT_GT(at.z - lastZ, 2.0f) << "stalled at z " << at.z;
        lastZ = at.z;
    }
    EXPECT_GE(body->position().z, end);
    EXPECT_TRUE(runner->isGrounded());
    EXPECT_NEAR(runner->currentSpeed(), 10.0f, 0.5f);
}

struct ObstacleCase {
    const char* name;
    bool act;              // jump or slide before the obstacle
    // Has no effect when act is false.
    bool slide;            // which move
    Vector3 obstacleCenter;
    Vector3 obstacleSize;
    bool passes;
};

class ObstacleCourse : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(ObstacleCourse, ClearsOrIsStopped) {
    const ObstacleCase& c = GetParam();
    GameHarness game;
    Segment("Floor", {0, -0.5f, 40}, {6, 1, 80});
    Segment("Obstacle", c.obstacleCenter, c.obstacleSize);
    CharacterLocomotion* runner = Runner({0, 0.05f, 0}, 10.0f);
    runner->SetForwardMotion(true);
    Transform* body = runner->transform();
    // The obstacle's near face: 19.5 for the box, 19.75 for the bars and the wall.
    const float front = c.obstacleCenter.z - c.obstacleSize.z * 0.5f;
    bool acted = false;
    for (int frame = 0; frame < 400 && body->position().z < front + 10.0f; ++frame) {
        // Acts once, 2.5 before the face for a jump and 1.5 for a slide. For the box that means
        // the first frame past z 17, for a bar the first past 18.25.
        if (c.act && !acted && body->position().z > front - (c.slide ? 1.5f : 2.5f)) {
            acted = c.slide ? runner->Slide() : runner->Jump();
            ASSERT_TRUE(acted);
        }
        game.Step();
        ASSERT_GT(body->position().y, -0.05f);
    }
    if (c.passes) {
        EXPECT_GT(body->position().z, front + 5.0f);
    } else {
        // The position is the capsule's middle, so with a radius of 0.5 a blocked runner comes to
        // rest about 0.5 before the face.
        EXPECT_LT(body->position().z, front);
        EXPECT_GT(body->position().z, front - 1.0f) << "stopped against it, not before";
    }
    // Holds in every case, also when a slide ended against the wall. A blocked runner uses up all
    // 400 frames, which leaves the slide time to finish.
    EXPECT_FALSE(runner->isSliding());
    EXPECT_NEAR(runner->capsule()->height(), 2.0f, 1e-6f) << "the capsule is back to standing size";
    EXPECT_NEAR(runner->capsule()->radius(), 0.5f, 1e-6f);
    EXPECT_EQ(runner->capsule()->center(), Vector3(0, 1, 0));
}

// The box's top is at 1, so the jump has to lift the feet over that. The bars' underside is also
// at 1: a standing capsule of 2 hits it, a sliding one of 0.5 fits below. The wall fills 0 to 2
// and leaves no gap for a slide.
INSTANTIATE_TEST_SUITE_P(
    Moves, ObstacleCourse,
    ::testing::Values(ObstacleCase{"JumpClearsABox", true, false, {0, 0.5f, 20}, {6, 1, 1}, true},
                      ObstacleCase{"BoxStopsTheRunner", false, false, {0, 0.5f, 20}, {6, 1, 1}, false},
                      ObstacleCase{"SlidePassesUnderABar", true, true, {0, 1.5f, 20}, {6, 1, 0.5f}, true},
                      ObstacleCase{"BarStopsAStandingRunner", false, true, {0, 1.5f, 20}, {6, 1, 0.5f}, false},
                      ObstacleCase{"SlideDoesNotPassAWall", true, true, {0, 1.0f, 20}, {6, 2, 0.5f}, false}),
    [](const ::testing::TestParamInfo<ObstacleCase>& param) { return std::string(param.param.name); });

class SinkProbe : public Component, public LocomotionAnimationSink {
    BRAKMOOR_REFLECT(SinkProbe)
public:
    int changes = 0;
    std::vector<std::string> triggers;
    // Holds only the latest report, so a check sees the state as last sent, not the ones before
    // it.
    LocomotionState last;
    void OnLocomotionChanged(const LocomotionState& state) override {
        ++changes;
        last = state;
    }
    void OnLocomotionTrigger(std::string_view trigger) override { triggers.emplace_back(trigger); }
};
BRAKMOOR_COMPONENT(SinkProbe)

TEST(Locomotion, ReportsItsStateAndTriggersToTheAnimationSink) {
    GameHarness game;
    Segment("Floor", {0, -0.5f, 40}, {6, 1, 80});
    CharacterLocomotion* runner = Runner({0, 0.05f, 0}, 6.0f);
    auto* probe = runner->gameObject()->AddComponent<SinkProbe>();
    runner->SetAnimationSink(probe);
    // The runner starts 0.05 above the floor and needs a few steps to settle before it counts as
    // grounded.
    game.Step(10);
    EXPECT_TRUE(probe->last.grounded);
    EXPECT_FALSE(runner->Jump()) << "no jump while stopped";
    runner->SetForwardMotion(true);
    game.Step(10);
    EXPECT_NEAR(probe->last.speed, 6.0f, 0.2f);
    ASSERT_TRUE(runner->Jump());
    // No step has run since the first jump, so the jump must take effect inside the call itself
    // for this one to be refused.
    EXPECT_FALSE(runner->Jump()) << "not while jumping";
    EXPECT_FALSE(runner->Slide()) << "not in the air";
    // The runner has to leave the floor first, or the wait for isGrounded() below could end on the
    // ground it jumped from.
    game.Step(2);
    EXPECT_TRUE(probe->last.jumping);
    EXPECT_GT(probe->last.verticalSpeed, 0.0f);
    ASSERT_TRUE(game.StepUntil([&] { return runner->isGrounded(); }, 120));
    ASSERT_TRUE(runner->Slide());
    EXPECT_FALSE(runner->Slide());
    // The slide resizes the capsule inside the call, without a step. Height 0.5 with the centre at
    // 0.25 keeps the bottom at the feet.
    EXPECT_NEAR(runner->capsule()->height(), 0.5f, 1e-6f);
    EXPECT_EQ(runner->capsule()->center(), Vector3(0, 0.25f, 0));
    game.Step(2);
    EXPECT_TRUE(probe->last.sliding);
    // With the two steps above, 47 steps after it began the slide must have ended by itself.
    game.Step(45);
    EXPECT_FALSE(probe->last.sliding);
    runner->Stop();
    game.Step(3);
    EXPECT_FALSE(probe->last.moving);
    EXPECT_NEAR(probe->last.speed, 0.0f, 1e-4f);
    // The three refused calls sent nothing. Slide() reports itself under the name "Sliding".
    EXPECT_EQ(probe->triggers, (std::vector<std::string>{"Jump", "Sliding"}));
}

TEST(Locomotion, WallsStopTheRunAndTurnsFollowTheMoveDirection) {
    GameHarness game;
    Segment("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Segment("Wall", {0, 1.5f, 5}, {40, 3, 0.3f});
    CharacterLocomotion* runner = Runner({0, 0.05f, 0}, 8.0f);
    runner->SetMoveDirection(Math::Normalized(Vector3(1, 0, 1)));
    game.Step(120);
    const Vector3 at = runner->transform()->position();
    // The wall's near face is at 4.85, and the capsule's radius keeps its middle 0.5 before that,
    // at 4.35.
    EXPECT_LT(at.z, 5.0f - 0.15f - 0.5f + 0.01f) << "stopped by the wall";
    // Before contact x and z grow equally, so a runner that stuck to the wall would have x near
    // 4.35 too. Only sliding along it gets past 5.
    EXPECT_GT(at.x, 5.0f) << "slides along the wall";
}

TEST(Locomotion, TriggerVolumesWithoutBodiesReportTheRunner) {
    GameHarness game;
    Segment("Floor", {0, -0.5f, 40}, {6, 1, 80});
    // Neither this volume nor the object built by Runner() is given a Rigidbody here, yet both
    // events must arrive.
    GameObject* volume = MakeObject("BeginTrigger", {0, 1, 10}, BodyKind::None);
    volume->SetLayer(14);
    AddBox(volume, {6, 2, 0.5f}, true);
    CharacterLocomotion* runner = Runner({0, 0.05f, 0}, 10.0f);
    auto* log = runner->gameObject()->AddComponent<EventRecorder>();
    runner->SetForwardMotion(true);
    game.Step(90);
    // The volume spans z 9.75 to 10.25 and the capsule overlaps it for several frames, which must
    // still give one enter and one exit.
    EXPECT_EQ(log->Count("enter", "BeginTrigger"), 1);
    EXPECT_EQ(log->Count("exit", "BeginTrigger"), 1);
}

class TagReader : public Component {
    BRAKMOOR_REFLECT(TagReader)
public:
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider& other) override {
        seen.push_back(other.gameObject()->tag() + ":" + other.gameObject()->name());
    }
};
BRAKMOOR_COMPONENT(TagReader)

TEST(Locomotion, PicksUpCoinVolumesOnDynamicKinematicAndBodilessCoins) {
    GameHarness game;
    Segment("Floor", {0, -0.5f, 40}, {6, 1, 80});
    const BodyKind kinds[] = {BodyKind::Dynamic, BodyKind::Kinematic, BodyKind::None};
    for (int i = 0; i < 3; ++i) {
        // Coins at z 5, 8 and 11, one for each body kind, all at the height of the capsule's
        // middle.
        GameObject* coin = MakeObject("Coin" + std::to_string(i), {0, 1, 5.0f + 3.0f * static_cast<float>(i)}, kinds[i]);
        coin->SetLayer(9);
        coin->SetTag("Coin");
        AddSphere(coin, 0.4f, true);
    }
    CharacterLocomotion* runner = Runner({0, 0.05f, 0}, 10.0f);
    auto* reader = runner->gameObject()->AddComponent<TagReader>();
    runner->SetForwardMotion(true);
    game.Step(90);
    // Comparing the whole list checks the order along the track and also that no coin is reported
    // twice.
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"Coin:Coin0", "Coin:Coin1", "Coin:Coin2"}));
}

}  // namespace
}  // namespace brakmoor
