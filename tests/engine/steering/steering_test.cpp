// Context steering as the enemies use it: seek the player, keep apart from neighbours,
// decide zero when there is nowhere to go, and a mover that follows the decision.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/steering/seek_behaviour.h"
#include "engine/steering/steering_context.h"
#include "engine/steering/steering_mover.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Drives context steering without a loaded scene, except in the last test, which builds its enemy
// from JSON. An enemy carries one context and two seek behaviours: targets are added to a seek,
// the context turns them into one direction, and its value for an objective tells how strongly
// that objective counts that way. Objective 0 is the pull to the player and objective 1 the danger
// from neighbours. Where targets change after a frame or an earlier decision, the tests call
// Decide before reading again. The mover tests add a component that walks along the direction as
// frames are stepped.
GameObject* At(const char* name, const Vector3& position) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    return object;
}

struct Enemy {
    GameObject* object;
    SteeringContext* context;
    SeekBehaviour* playerSeek;
    SeekBehaviour* obstacleSeek;
};

// Objective numbers tie the two seeks to the values the tests read: value(0) reports the player
// seek and value(1) the obstacle seek. The pull grows with distance and the danger with nearness,
// so the mappings are opposite. Tests that need other radii or sharpness overwrite the fields
// after this returns.
Enemy MakeEnemy(const Vector3& position) {
    Enemy enemy{};
    enemy.object = At("Enemy", position);
    enemy.context = enemy.object->AddComponent<SteeringContext>();
    enemy.playerSeek = enemy.object->AddComponent<SeekBehaviour>();
    enemy.playerSeek->objective = 0;
    enemy.playerSeek->mapping = SteeringMapping::FarIsStronger;
    enemy.playerSeek->innerRadius = 1.0f;
    enemy.playerSeek->outerRadius = 0.0f;
    enemy.obstacleSeek = enemy.object->AddComponent<SeekBehaviour>();
    enemy.obstacleSeek->objective = 1;
    enemy.obstacleSeek->mapping = SteeringMapping::NearIsStronger;
    enemy.obstacleSeek->outerRadius = 3.0f;
    enemy.obstacleSeek->sharpness = 2.0f;
    return enemy;
}

// Only the wanted vector is normalised, so callers can pass a target position at any distance from
// an enemy standing at the origin.
float AngleTo(const Vector3& direction, const Vector3& wanted) {
    return Math::Angle(direction, Math::Normalized(wanted));
}

struct SeekCase {
    const char* name;
    Vector3 target;
};

class SeekDirections : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SeekDirections, PointsAtTheTargetWithinAFewDegrees) {
    GameHarness game;
    Enemy enemy = MakeEnemy({0, 0, 0});
    GameObject* player = At("Player", GetParam().target);
    enemy.playerSeek->AddTarget(player);
    const Vector3 direction = enemy.context->direction();
    EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
    EXPECT_EQ(direction.y, 0.0f) << "in the plane across up";
    // Multiplying by (1, 0, 1) drops the height, so AboveAndAhead at (1, 5, 8) is compared with
    // (1, 0, 8). The 6 degrees leave room for a direction chosen from a limited number of slots.
    EXPECT_LT(AngleTo(direction, GetParam().target * Vector3(1, 0, 1)), 6.0f);
    EXPECT_GT(enemy.context->value(0), 0.9f);
    EXPECT_EQ(enemy.context->value(1), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Targets, SeekDirections,
                         ::testing::Values(SeekCase{"Ahead", {0, 0, 10}}, SeekCase{"Right", {10, 0, 0}},
                                           SeekCase{"BehindLeft", {-7, 0, -7}}, SeekCase{"BetweenSlots", {3, 0, 10}},
                                           SeekCase{"AboveAndAhead", {1, 5, 8}}),
                         [](const ::testing::TestParamInfo<SeekCase>& param) { return std::string(param.param.name); });

TEST(Steering, NowhereToGoDecidesZero) {
    GameHarness game;
    Enemy enemy = MakeEnemy({0, 0, 0});
    EXPECT_EQ(enemy.context->direction(), Vector3(0.0f)) << "no targets";
    GameObject* player = At("Player", {0, 0, 10});
    enemy.playerSeek->AddTarget(player);
    // Its own entry lies at distance zero. Once the player is destroyed it is the one live target
    // left, so the zero expected then also shows that an enemy does not chase itself.
    enemy.playerSeek->AddTarget(enemy.object);  // its own entry, as the alert adds it
    EXPECT_NE(enemy.context->direction(), Vector3(0.0f));
    Destroy(player);
    // The seek's list is not cleared here, so the decision after this frame has to cope with an
    // entry whose object was destroyed.
    game.Step();
    enemy.context->Decide();
    EXPECT_EQ(enemy.context->direction(), Vector3(0.0f)) << "the target is gone";
    EXPECT_EQ(enemy.context->value(0), 0.0f);
    // Half a unit away is within the inner radius of 1 set by MakeEnemy, where a far-is-stronger
    // seek has no interest left.
    GameObject* near = At("Near", {0, 0, 0.5f});
    enemy.playerSeek->ClearTargets();
    enemy.playerSeek->AddTarget(near);
    enemy.context->Decide();
    EXPECT_EQ(enemy.context->direction(), Vector3(0.0f)) << "arrived: inside the inner radius";
}

TEST(Steering, KeepsApartFromNeighboursOnTheWay) {
    GameHarness game;
    Enemy enemy = MakeEnemy({0, 0, 0});
    enemy.playerSeek->AddTarget(At("Player", {0, 0, 20}));
    // The neighbour stands exactly on the line to the player, 1.5 units off and so within the
    // obstacle seek's outer radius of 3. Going straight would be the best choice for objective 0
    // alone.
    GameObject* neighbour = At("Neighbour", {0, 0, 1.5f});
    enemy.obstacleSeek->AddTarget(neighbour);
    enemy.obstacleSeek->sharpness = 4.0f;
    const Vector3 direction = enemy.context->direction();
    EXPECT_GT(AngleTo(direction, {0, 0, 1}), 20.0f) << "not through the neighbour";
    EXPECT_GT(direction.z, 0.0f) << "still toward the player";
    EXPECT_LT(enemy.context->value(1), 0.5f) << "little danger the way it goes";
    // Surrounded evenly: the least danger is everywhere, so it goes for the player.
    enemy.obstacleSeek->ClearTargets();
    for (int i = 0; i < 8; ++i) {
        // Eight neighbours 45 degrees apart at 1.2 units: i = 0 gives (0, 0, 1.2), right in the
        // player's way, and i = 2 gives (1.2, 0, 0).
        const float angle = static_cast<float>(i) * Math::Pi / 4.0f;
        enemy.obstacleSeek->AddTarget(At("Ring", {std::sin(angle) * 1.2f, 0, std::cos(angle) * 1.2f}));
    }
    // The even danger depends on this near-zero sharpness as well as on the ring. The single
    // neighbour above was tested with 4.
    enemy.obstacleSeek->sharpness = 0.01f;
    enemy.context->Decide();
    EXPECT_LT(AngleTo(enemy.context->direction(), {0, 0, 1}), 6.0f);
}

TEST(Steering, MoverFollowsTheDecisionAndSlowsByTheObjective) {
    GameHarness game;
    Enemy enemy = MakeEnemy({0, 0, 0});
    enemy.playerSeek->outerRadius = 5.0f;  // interest falls from 1 at 5 units to 0 at 1
    auto* mover = enemy.object->AddComponent<SteeringMover>();
    mover->speed = 2.0f;
    mover->objectiveAsSpeed = 0;
    mover->turnSpeed = 720.0f;
    enemy.playerSeek->AddTarget(At("Player", {6, 0, 0}));
    game.Step(45);
    const Vector3 at = enemy.object->transform()->position();
    // Past x = 1.5 the player is less than 4.5 units away, inside the outer radius of 5, so the
    // interest and with it the speed must already be below full.
    EXPECT_GT(at.x, 1.5f);
    EXPECT_NEAR(at.z, 0.0f, 0.1f);
    EXPECT_LT(mover->velocity(), 2.0f);
    game.Step(45 * 10);
    // Interest reaches 0 at 1 unit, so the mover slows into that distance. The bounds 0.9 and 1.2
    // allow for a last stretch not quite covered and for a slight overshoot.
    EXPECT_LT(Math::Distance(enemy.object->transform()->position(), {6, 0, 0}), 1.2f) << "comes to rest near it";
    EXPECT_GT(Math::Distance(enemy.object->transform()->position(), {6, 0, 0}), 0.9f);
    EXPECT_LT(Math::Angle(enemy.object->transform()->forward(), {1, 0, 0}), 1.0f) << "faces where it went";
}

TEST(Steering, MoverWithoutAContextDisablesItself) {
    GameHarness game;
    GameObject* lone = At("Lone", {0, 0, 0});
    auto* mover = lone->AddComponent<SteeringMover>();
    // No frame is stepped first, so the mover has to find out and switch itself off while it is
    // being added.
    EXPECT_FALSE(mover->enabled());
}

TEST(Steering, WeightsComeFromData) {
    // Declared before the harness, so the files exist when the scene loads and are still there
    // when the game is torn down, since locals are destroyed in reverse order.
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["s"]})");
    data.Write("scenes/s.json", R"({"objects": [
      {"name": "Player", "position": [0, 0, 10]},
      {"name": "Enemy", "components": [
        {"type": "SteeringContext", "resolution": 32, "dangerTolerance": 0.2},
        {"type": "SeekBehaviour", "targets": ["@Player"], "weight": 0.5, "mapping": "FarIsStronger",
         "innerRadius": 1, "outerRadius": 9, "sharpness": 3},
        {"type": "SteeringMover", "speed": 3, "objectiveAsSpeed": 0}]}]})");
    GameHarness game({.scene = "s", .assetRoot = data.root()});
    GameObject* enemy = game.Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    auto* seek = enemy->GetComponent<SeekBehaviour>();
    EXPECT_EQ(seek->targets.size(), 1u);
    EXPECT_EQ(seek->mapping, SteeringMapping::FarIsStronger);
    EXPECT_EQ(seek->sharpness, 3.0f);
    auto* context = enemy->GetComponent<SteeringContext>();
    EXPECT_EQ(context->resolution, 32);
    EXPECT_NEAR(glm::length(context->direction()), 1.0f, 1e-4f);
    EXPECT_LT(AngleTo(context->direction(), {0, 0, 1}), 1.0f);
    // The player is 10 units away, beyond the outer radius of 9, so the interest is a full 1
    // before the weight: 1 * 0.5 = 0.5.
    EXPECT_NEAR(context->value(0), 0.5f, 1e-5f) << "weight 0.5 at full distance";
    EXPECT_EQ(enemy->GetComponent<SteeringMover>()->speed, 3.0f);
}

}  // namespace
}  // namespace brakmoor
