// Which collider pairs report what: every pairing of static, kinematic and dynamic
// objects, trigger or solid, on layers the matrix lets meet or not, through the real
// engine.

#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <tuple>

namespace brakmoor {
namespace {

using namespace physics_test;

// Moves one box into another and out again for every mix of body kinds, trigger flags and layer
// permission, then compares the recorded events with a rule computed from the same parameters.
// PairRules receives the mix as a tuple, and EventRecorders on both boxes count what each side
// hears. Combine yields 3 * 3 * 2 * 2 * 2 = 72 cases, which CaseName labels.
constexpr int kLayerA = 20;
constexpr int kLayerB = 21;

using PairCase = std::tuple<BodyKind, BodyKind, bool, bool, bool>;  // bodies, triggers, layers allowed

class PairRules : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairRules, ReportsWhatTheUsualEngineReports) {
    const auto [bodyA, bodyB, triggerA, triggerB, allowed] = GetParam();
    GameHarness game;
    if (!allowed) Physics::IgnoreLayerCollision(kLayerA, kLayerB);
    GameObject* a = MakeObject("A", {0, 0, 0}, bodyA);
    GameObject* b = MakeObject("B", {6, 0, 0}, bodyB);
    a->SetLayer(kLayerA);
    b->SetLayer(kLayerB);
    AddBox(a, Vector3(1.0f), triggerA);
    AddBox(b, Vector3(1.0f), triggerB);
    auto* recordA = a->AddComponent<EventRecorder>();
    auto* recordB = b->AddComponent<EventRecorder>();
    game.Step(3);
    // Both boxes are 1 wide, so centres 0.6 apart overlap by 0.4, while at x 6 there is a gap of
    // 5.
    b->transform()->SetPosition({0.6f, 0, 0});
    game.Step(3);
    // Taken before b leaves, so an event on the way out can't stand in for one missing on arrival.
    const int entersA = recordA->enters, entersB = recordB->enters;
    const int collisionsA = recordA->collisions, collisionsB = recordB->collisions;
    b->transform()->SetPosition({6, 0, 0});
    game.Step(3);

    const bool trigger = triggerA || triggerB;
    const bool anyBody = bodyA != BodyKind::None || bodyB != BodyKind::None;
    const bool anyDynamic = bodyA == BodyKind::Dynamic || bodyB == BodyKind::Dynamic;
    // A trigger pair needs a body of either kind on one side, a solid pair needs a dynamic one.
    // Kinematic against bodiless therefore reports when one is a trigger and stays silent when
    // both are solid.
    const int expectTrigger = allowed && trigger && anyBody ? 1 : 0;
    const int expectCollision = allowed && !trigger && anyDynamic ? 1 : 0;
    EXPECT_EQ(entersA, expectTrigger);
    EXPECT_EQ(entersB, expectTrigger);
    EXPECT_EQ(recordA->exits, expectTrigger);
    EXPECT_EQ(recordB->exits, expectTrigger);
    EXPECT_EQ(collisionsA, expectCollision);
    EXPECT_EQ(collisionsB, expectCollision);
    if (expectTrigger) {
        EXPECT_EQ(recordA->Count("enter", "B"), 1);
    }
    if (expectCollision) {
        EXPECT_EQ(recordA->Count("collision", "B"), 1);
    }
}

// All five parameters go into the name, because test names within a suite must differ.
std::string CaseName(const ::testing::TestParamInfo<PairCase>& info) {
    const auto [bodyA, bodyB, triggerA, triggerB, allowed] = info.param;
    return std::string(BodyKindName(bodyA)) + (triggerA ? "Trigger" : "Solid") + "_" + BodyKindName(bodyB) +
           (triggerB ? "Trigger" : "Solid") + (allowed ? "_Allowed" : "_Excluded");
}

// Used for both A and B. The order of the Combine arguments must match the tuple in PairCase.
const auto kBodies = ::testing::Values(BodyKind::None, BodyKind::Kinematic, BodyKind::Dynamic);
INSTANTIATE_TEST_SUITE_P(AllPairings, PairRules,
                         ::testing::Combine(kBodies, kBodies, ::testing::Bool(), ::testing::Bool(), ::testing::Bool()),
                         CaseName);

}  // namespace
}  // namespace brakmoor
