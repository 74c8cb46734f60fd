// Props and barrels: hit points from the level's values, the hit flash, kills, and
// barrel blasts with their chains, through the real engine.

#include "game/track/opponents/obstacle.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "game/core/settings/global_class.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/opponents/tnt_obstacle.h"
#include "tests/game/track/opponents_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brakmoor {
namespace {

// Places props and barrels, strikes them through their hit areas and compares hit points, flags
// and the flash overlay with values worked out in the test. Hits and blasts take effect inside the
// OnHit call, so their results are read with no frame in between; only the fading of the flash
// needs steps. Hit points are fixed at placement, so the level or its values must be set first.
constexpr const char* kProp = "opponents/prop_jungle";
constexpr const char* kBarrel = "opponents/barrel";

struct LevelCase {
    int32_t savedLevel;
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << "saved level " << c.savedLevel; }

class ObstacleHitPoints : public OpponentsTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(ObstacleHitPoints, FollowTheLevelAndABarrelHasHalfAProps) {
    SetLevel(GetParam().savedLevel);
    // Saved levels count from zero, hence the one added: saved level 4 is checked against the
    // values for 5. All three props share this single figure.
    const int64_t prop = GamePlayManager::LevelValuesFor(GetParam().savedLevel + 1).propObsHealth;
    for (const char* prefab : {"opponents/prop_jungle", "opponents/prop_desert", "opponents/prop_dusk"}) {
        auto* obstacle = Place<Obstacle>(prefab, {0, 0, 10});
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(obstacle->maxHP, prop) << prefab;
        EXPECT_EQ(obstacle->hitPoints, prop) << prefab;
        EXPECT_TRUE(obstacle->isActive);
        EXPECT_FALSE(obstacle->isKilled);
    }
    auto* barrel = Place<TNTObstacle>(kBarrel, {0, 0, 20});
    ASSERT_NE(barrel, nullptr);
    // Half is taken in float and the cast drops the fraction, so an odd prop value gives the
    // barrel the lower whole number.
    EXPECT_EQ(barrel->hitPoints, static_cast<int64_t>(static_cast<float>(prop) * 0.5f));
}

INSTANTIATE_TEST_SUITE_P(Levels, ObstacleHitPoints,
                         testing::Values(LevelCase{0}, LevelCase{1}, LevelCase{4}, LevelCase{19}, LevelCase{99}));

TEST_F(OpponentsTest, ABarrelOfAPropOfSevenHasThree) {
    // Written before the placement, which reads it: 7 * 0.5 is 3.5, cut to 3.
    flow->levelValues.propObsHealth = 7;
    EXPECT_EQ(Place<TNTObstacle>(kBarrel, {0, 0, 0})->hitPoints, 3);
}

TEST_F(OpponentsTest, AHitEqualToTheHitPointsLeftKillsAndLaterHitsAreRefused) {
    auto* prop = Place<Obstacle>(kProp, {0, 0, 10});
    ObstacleHitArea* area = prop->GetManHitArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->gameObject()->layer(), 10);  // the hit areas' layer
    // Leaves exactly one hit point, the edge case: the prop must survive this and die from the hit
    // of 1 that follows.
    EXPECT_TRUE(area->OnHit(prop->hitPoints - 1, true));
    EXPECT_EQ(prop->hitPoints, 1);
    EXPECT_FALSE(prop->isKilled);
    EXPECT_TRUE(area->OnHit(1, true));
    EXPECT_TRUE(prop->isKilled);
    EXPECT_FALSE(prop->isActive);
    EXPECT_FALSE(prop->gameObject()->activeSelf()) << "a prop vanishes at once";
    EXPECT_FALSE(area->OnHit(5, true));
    // The refused hit of 5 is not subtracted either; the count stays at 0 and does not go to -5.
    EXPECT_EQ(prop->hitPoints, 0);
}

TEST_F(OpponentsTest, AHitOnAnObstacleNotInPlayChangesNothing) {
    auto* prop = Place<Obstacle>(kProp, {0, 0, 10});
    // Out of play but not killed. OnHit is then called on the obstacle itself, past its hit area,
    // so the obstacle's own check is what refuses the hit.
    prop->isActive = false;
    const int64_t before = prop->hitPoints;
    prop->OnHit(10, true);
    EXPECT_EQ(prop->hitPoints, before);
}

TEST_F(OpponentsTest, TheFlashStartsFullFadesByPointTwelveAFrameAndRestartsOnEveryHit) {
    auto* prop = Place<Obstacle>(kProp, {0, 0, 10});
    auto* other = Place<Obstacle>(kProp, {3, 0, 10});
    ObstacleHitArea* area = prop->GetManHitArea();
    Renderer* overlay = area->highlightRenderer.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->enabled());

    ASSERT_TRUE(area->OnHit(1, true));
    EXPECT_TRUE(overlay->enabled());
    EXPECT_TRUE(area->isHighlighting);
    // Read before any step: the hit itself sets full alpha, and the fade begins with the next
    // frame.
    EXPECT_FLOAT_EQ(overlay->material()->color().a, 1.0f);
    float expected = 1.0f;
    // After eight frames 1 - 8 * 0.12 = 0.04 is left, still visible. The ninth would take it to
    // -0.08, so that frame switches the overlay off.
    for (int frame = 1; frame <= 8; ++frame) {
        game.Step(1);
        expected -= 0.12f;
        // The tolerance covers the rounding that builds up when 0.12 is subtracted again and
        // again.
        EXPECT_NEAR(overlay->material()->color().a, expected, 1e-5f) << "frame " << frame;
        EXPECT_TRUE(overlay->enabled()) << "frame " << frame;
    }
    game.Step(1);
    EXPECT_FALSE(overlay->enabled()) << "a flash lasts 9 frames";
    EXPECT_FALSE(area->isHighlighting);

    area->OnHit(1, true);
    // Four frames bring the alpha down to 0.52, so the next check can tell a restart at 1 from a
    // fade that merely goes on.
    game.Step(4);
    area->OnHit(1, true);
    EXPECT_FLOAT_EQ(overlay->material()->color().a, 1.0f);
    Renderer* otherOverlay = other->GetManHitArea()->highlightRenderer.Get();
    EXPECT_FALSE(otherOverlay->enabled());
    EXPECT_NE(otherOverlay->sharedMaterial(), overlay->sharedMaterial()) << "each area flashes its own material";
}

TEST_F(OpponentsTest, ABarrelSetsOffAChainOfThreeAndHurtsAPropBeyondByDistance) {
    // 2 units apart: each blast reaches the next barrel's hit area about 2.1 away.
    auto* first = Place<TNTObstacle>(kBarrel, {0, 0, 10});
    auto* second = Place<TNTObstacle>(kBarrel, {2, 0, 10});
    auto* third = Place<TNTObstacle>(kBarrel, {4, 0, 10});
    auto* prop = Place<Obstacle>(kProp, {6, 0, 10});
    game.Step(1);
    // Only the first barrel is hit by hand. No frame is stepped afterwards, so the second and
    // third must go off within this one call.
    first->GetManHitArea()->OnHit(first->hitPoints, true);

    const int64_t damage = GamePlayManager::ValueForLevel(GlobalClass::tntBaseDmg, 1);
    EXPECT_EQ(first->damage, damage);
    for (TNTObstacle* barrel : {first, second, third}) {
        EXPECT_TRUE(barrel->isKilled);
        EXPECT_FALSE(barrel->gameObject()->activeSelf());
    }
    const Vector3 area = prop->GetManHitArea()->transform()->position();
    // Measured from the last barrel to the origin of the prop's hit area, not to the nearest point
    // of its box: 2 across and about 0.85 up give roughly 2.17.
    const float d = Math::Distance(Vector3(4, 0, 10), area);
    // The share falls in a straight line with distance. With a radius of 4, for instance, 1 - 2.17
    // / 4 leaves about 0.46 of the damage, and the cast drops the fraction.
    const auto expectedHit = static_cast<int64_t>((1.0f - d / third->explosiveRadius) * static_cast<float>(damage));
    // Just one share is taken off, so the two earlier blasts must add nothing to the prop's loss.
    EXPECT_EQ(prop->hitPoints, prop->maxHP - expectedHit);
    EXPECT_FALSE(prop->isKilled);
}

TEST_F(OpponentsTest, ABlastNeverHealsAnAreaWhoseOriginLiesBeyondItsRadius) {
    auto* barrel = Place<TNTObstacle>(kBarrel, {0, 0, 10});
    // The prop's box reaches into the blast sphere, its origin (0.85 up) does not.
    auto* prop = Place<Obstacle>(kProp, {4.05f, 0, 10});
    game.Step(1);
    std::vector<RaycastHit> found;
    // Sweeps a sphere of the blast's radius 0.1 upwards over layer 10 alone, the hit areas' layer.
    // Without this check the test could pass simply because the blast missed the prop.
    Physics::SphereCastAll({0, 0, 10}, barrel->explosiveRadius, {0, 1, 0}, found, 0.1f, 1u << 10);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const RaycastHit& hit) {
        return hit.collider->gameObject() == prop->GetManHitArea()->gameObject();
    })) << "the blast reaches the prop's collider";
    // The origin is about 4.14 away, from 4.05 across and 0.85 up. Both this and the overlap above
    // must hold for the case to mean anything.
    EXPECT_GT(Math::Distance({0, 0, 10}, prop->GetManHitArea()->transform()->position()), barrel->explosiveRadius);

    barrel->GetManHitArea()->OnHit(barrel->hitPoints, true);
    // Past the radius 1 - d / radius is negative, and subtracting a negative hit would raise the
    // hit points; they must stay exactly as they were.
    EXPECT_EQ(prop->hitPoints, prop->maxHP);
}

// A distance from the blast's centre and the share of the damage expected there, for a radius of
// 4.
struct EffectCase {
    float d;
    float expected;
};

TEST(TNTObstacleEffect, IsFullAtTheCentreNoneAtTheRadiusAndNeverOutsideZeroToOne) {
    // At 2 the share is 1 - 2 / 4 = 0.5. At 4.5 the formula gives -0.125, held at 0, and at -1 it
    // gives 1.25, held at 1.
    for (const EffectCase c : {EffectCase{0, 1}, EffectCase{2, 0.5f}, EffectCase{4, 0}, EffectCase{4.5f, 0},
                               EffectCase{100, 0}, EffectCase{-1, 1}}) {
        EXPECT_FLOAT_EQ(TNTObstacle::EffectAt(c.d, 4), c.expected) << "d " << c.d;
    }
    // A radius of zero would mean dividing by zero; the answer has to be no effect.
    EXPECT_EQ(TNTObstacle::EffectAt(1, 0), 0.0f);
}

}  // namespace
}  // namespace brakmoor
