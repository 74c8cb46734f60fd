// Enemy soldiers through the real engine: their values per level, the alert and how it
// spreads, walking up under the steering, stopping, facing and striking the soldier,
// death and sinking.

#include "game/track/opponents/obstacle_enemy.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/track/opponents/enemy_health_bar_ui.h"
#include "game/track/opponents/enemy_simple_controller.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "tests/game/track/opponents_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace brakmoor {
namespace {

// Places enemies in a stepped world, hits or alerts them, then reads their public fields and the
// soldier's after a counted number of frames. Damage goes in through the hit area's OnHit, whose
// second argument decides whether a surviving enemy is also alerted; tests that need no wound call
// OnEnemyAlert directly. Frame counts are written as multiples of 45, the frames in one second.
// The arena tests share the fixture's soldier, and his loss of hit points is how a landed strike
// is detected.
constexpr const char* kSmall = "opponents/enemy_small";
constexpr const char* kBig = "opponents/enemy_big";

// Enemies face the soldier coming up the track from lower z.
ObstacleEnemy* Facing(ObstacleEnemy* enemy) {
    // The half turn about y points forward at lower z. The enemy must not be null here, and the
    // same pointer comes back so that a placement can be wrapped in one expression.
    enemy->transform()->SetRotation(Math::Euler(0, 180, 0));
    return enemy;
}

// An enemy without a bar counts as one whose bar is hidden.
bool BarShown(const ObstacleEnemy& enemy) { return enemy.healthBar && enemy.healthBar->gameObject()->activeSelf(); }

struct EnemyLevelCase {
    const char* prefab;
    int32_t savedLevel;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type; failures then name the prefab and level.
void PrintTo(const EnemyLevelCase& c, std::ostream* out) { *out << c.prefab << " at saved level " << c.savedLevel; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class EnemyValues : public OpponentsTest, public testing::WithParamInterface<EnemyLevelCase> {};

TEST_P(EnemyValues, HitPointsAndStrikeFollowTheLevelAndTheSize) {
    // The level is set before the enemy is placed, because its values are checked straight after
    // placement with no frame in between. Saved levels count from zero and LevelValuesFor from
    // one, so saved level 9 is compared with the values for 10.
    SetLevel(GetParam().savedLevel);
    const GamePlayManager::LevelValues want = GamePlayManager::LevelValuesFor(GetParam().savedLevel + 1);
    auto* enemy = Place<ObstacleEnemy>(GetParam().prefab, {0, 0, 10});
    ASSERT_NE(enemy, nullptr);
    // The size comes from the placed enemy's own type, so a template with the wrong type is
    // compared with the wrong row and fails.
    const bool big = enemy->thisType == ObstacleType::BigEnemyObs;
    EXPECT_EQ(enemy->maxHP, big ? want.mediumEnemyHealth : want.smallEnemyHealth);
    EXPECT_EQ(enemy->hitPoints, enemy->maxHP);
    EXPECT_EQ(enemy->attackDamage, big ? want.mediumEnemyDamage : want.smallEnemyDamage);
    EXPECT_FALSE(enemy->isEnemyAlerted);
    EXPECT_TRUE(enemy->isIdleSet);
    EXPECT_FALSE(BarShown(*enemy));
}

INSTANTIATE_TEST_SUITE_P(Levels, EnemyValues,
                         testing::Values(EnemyLevelCase{kSmall, 0}, EnemyLevelCase{kSmall, 9}, EnemyLevelCase{kSmall, 60},
                                         EnemyLevelCase{kBig, 0}, EnemyLevelCase{kBig, 9}, EnemyLevelCase{kBig, 60}));

using EnemyTest = OpponentsArenaTest;

TEST_F(EnemyTest, ThePlayersFirstHitAlertsAndTheAlertSpreadsWithinTenUnitsOfEachAlertedEnemy) {
    // A chain 8 apart, then a gap of 14: the first three wake, the fourth stays calm.
    std::vector<ObstacleEnemy*> enemies;
    for (float x : {0.0f, 8.0f, 16.0f, 30.0f}) enemies.push_back(Facing(Place<ObstacleEnemy>(kSmall, {x, 0, 40})));
    game.Step(1);

    // This hit is accepted and costs one hit point, which counts again in the bar check further
    // down.
    ASSERT_TRUE(enemies[0]->GetManHitArea()->OnHit(1, false));
    EXPECT_FALSE(enemies[0]->isEnemyAlerted) << "helicopter bullets and blasts hurt without alerting";
    EXPECT_EQ(soldier->closeByEnemyRange, 0);

    // The enemy at 16 is too far from the first to hear it directly; it wakes only because the one
    // at 8 passes the alert on.
    ASSERT_TRUE(enemies[0]->GetManHitArea()->OnHit(1, true));
    EXPECT_TRUE(enemies[0]->isEnemyAlerted);
    EXPECT_TRUE(enemies[1]->isEnemyAlerted);
    EXPECT_TRUE(enemies[2]->isEnemyAlerted);
    EXPECT_FALSE(enemies[3]->isEnemyAlerted);
    EXPECT_EQ(soldier->closeByEnemyRange, 3) << "each alerted enemy adds one to the soldier's reach";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(BarShown(*enemies[static_cast<size_t>(i)])) << i;
        // The value may differ from enemy to enemy, so only its range is held: 0 to 19.
        EXPECT_GE(enemies[static_cast<size_t>(i)]->turnFrameCheck, 0);
        EXPECT_LT(enemies[static_cast<size_t>(i)]->turnFrameCheck, 20);
    }
    EXPECT_FALSE(BarShown(*enemies[3]));
    // Two hits of 1 have landed by now, so the fill is (maxHP - 2) / maxHP. The comparison is
    // exact, which holds the bar to the same float division.
    EXPECT_EQ(enemies[0]->healthBar->enemyHealth->fillAmount(),
              static_cast<float>(enemies[0]->hitPoints) / static_cast<float>(enemies[0]->maxHP));

    // Its nearest neighbour is 14 away and already alerted, so this adds only the enemy itself: 3
    // becomes 4, and the repeated call must not make it 5.
    enemies[3]->OnEnemyAlert();
    enemies[3]->OnEnemyAlert();
    EXPECT_EQ(soldier->closeByEnemyRange, 4) << "a second alert of the same enemy changes nothing";
}

TEST_F(EnemyTest, FarDownALongLevelsTrackTheAlertSpreadsAsNearTheStart) {
    // Where the boss of the thirty-first level stands: the world's queries reach that far.
    const float z = 9400.0f;
    // The pair stands 8 apart, inside the spread distance of ten, so only the far z differs from
    // the chain test.
    ObstacleEnemy* first = Facing(Place<ObstacleEnemy>(kSmall, {0, 0, z}));
    ObstacleEnemy* second = Facing(Place<ObstacleEnemy>(kSmall, {8, 0, z}));
    game.Step(1);
    ASSERT_TRUE(first->GetManHitArea()->OnHit(1, true));
    EXPECT_TRUE(first->isEnemyAlerted);
    EXPECT_TRUE(second->isEnemyAlerted);
}

TEST_F(EnemyTest, AnAlertedEnemyWalksUpStopsWithinReachFacesTheSoldierAndStrikesAtItsRate) {
    auto* enemy = Facing(Place<ObstacleEnemy>(kSmall, {1.5f, 0, 12}));
    enemy->OnEnemyAlert();
    const float startZ = enemy->transform()->position().z;

    ASSERT_TRUE(game.StepUntil([&] { return enemy->isWalkSet; }, 25)) << "it walks once it measured the distance";
    EXPECT_TRUE(enemy->thisController->isActive);
    // Twelve seconds at most for the walk from about 12 units away. The wait ends on the frame of
    // the first wound, so the checks below see the enemy at its striking place.
    ASSERT_TRUE(game.StepUntil([&] { return soldier->hitPoints < soldier->maxHP; }, 45 * 12));
    // Having covered more than 5 units rules out a strike dealt from where it started.
    EXPECT_LT(enemy->transform()->position().z, startZ - 5);
    EXPECT_LT(Math::Distance(enemy->transform()->position(), soldier->transform()->position()), enemy->minPlayerDist + 0.5f);
    EXPECT_TRUE(enemy->isIdleSet);
    EXPECT_FALSE(enemy->thisController->isActive);

    // Every strike takes attackDamage, no faster than attackRate; it stands while it strikes.
    const Vector3 standing = enemy->transform()->position();
    // Holds the time of each blow after the first; that one is already taken off in the starting
    // value of last.
    std::vector<float> strikes;
    int64_t last = soldier->hitPoints;
    // Four seconds are 180 frames. With blows about half a second apart, 7 or 8 fit, depending on
    // where the window cuts the rhythm.
    for (int frame = 0; frame < 45 * 4; ++frame) {
        game.Step(1);
        if (soldier->hitPoints == last) continue;
        // Two blows landing in one frame would show up here as twice attackDamage.
        EXPECT_EQ(last - soldier->hitPoints, enemy->attackDamage);
        last = soldier->hitPoints;
        strikes.push_back(Time::time());
    }
    // Attacks start every attackRate (at frame granularity); the blow lands at the
    // animation's event, a transition's length later.
    EXPECT_GE(strikes.size(), 7u);
    EXPECT_LE(strikes.size(), 8u);
    // Starts at 1 because each gap needs the blow before it. The limits leave room on both sides
    // of half a second for whole frames and the animation's delay.
    for (size_t i = 1; i < strikes.size(); ++i) {
        EXPECT_GT(strikes[i] - strikes[i - 1], 0.4f);
        EXPECT_LT(strikes[i] - strikes[i - 1], 0.65f);
    }
    EXPECT_LT(Math::Distance(enemy->transform()->position(), standing), 0.01f);
    // Height is dropped from the direction, so a difference in y between the two cannot count as a
    // turning error.
    const Vector3 toSoldier = soldier->transform()->position() - enemy->transform()->position();
    EXPECT_LT(Math::Angle(enemy->transform()->forward(), Math::Normalized(Vector3(toSoldier.x, 0, toSoldier.z))), 2.0f);
}

TEST_F(EnemyTest, ACalmedEnemyStandsAndItsStrikeInTheAirLandsOnNobody) {
    // Placed 1.2 units away so that the first strike comes within two seconds, without a long
    // walk.
    auto* enemy = Facing(Place<ObstacleEnemy>(kSmall, {0, 0, 1.2f}));
    enemy->OnEnemyAlert();
    ASSERT_TRUE(game.StepUntil([&] { return soldier->hitPoints < soldier->maxHP; }, 90));
    enemy->OnPlayerKilled();
    EXPECT_FALSE(enemy->isEnemyAlerted);
    EXPECT_TRUE(enemy->isIdleSet);
    const int64_t after = soldier->hitPoints;
    // Calls the blow by hand after the calming, as an animation event would that was already under
    // way. The 90 frames that follow also show that no new attack starts.
    enemy->AttackTrigger();
    game.Step(90);
    EXPECT_EQ(soldier->hitPoints, after);
}

TEST_F(EnemyTest, AKilledEnemyDiesStaysASecondThenSinksTwoHundredthsAFrameAndGoesBack) {
    auto* enemy = Facing(Place<ObstacleEnemy>(kBig, {0, 0, 30}));
    game.Step(1);
    ObstacleHitArea* area = enemy->GetManHitArea();
    // Exactly the hit points left, with the alert argument false, so the enemy goes from calm to
    // dead without being alerted.
    ASSERT_TRUE(area->OnHit(enemy->hitPoints, false));
    EXPECT_TRUE(enemy->isKilled);
    EXPECT_FALSE(enemy->isEnemyAlerted);
    EXPECT_FALSE(BarShown(*enemy)) << "killed before it was alerted: never a bar";
    EXPECT_FALSE(enemy->thisCollider->enabled());
    EXPECT_FALSE(area->OnHit(1, true));

    // The body must lie still through frame 44 and start to sink within the next three, which puts
    // the start at about one second.
    game.Step(44);
    EXPECT_FALSE(enemy->isDieDrop);
    EXPECT_FLOAT_EQ(enemy->transform()->position().y, 0.0f);
    ASSERT_TRUE(game.StepUntil([&] { return enemy->isDieDrop; }, 3));
    const float top = enemy->transform()->position().y;
    game.Step(10);
    // It sinks 0.02 a frame and is put away once below -2.
    EXPECT_NEAR(enemy->transform()->position().y, top - 10 * 0.02f, 1e-4f);
    // About 0.2 is already sunk, so the remaining 1.8 takes some 90 frames at 0.02; 120 leaves a
    // margin.
    ASSERT_TRUE(game.StepUntil([&] { return !enemy->gameObject()->activeSelf(); }, 120));
    EXPECT_LT(enemy->transform()->position().y, -2.0f);
    // The first step past -2 ends no lower than -2.02. The limit of -2.04 allows one step more, so
    // a body left sinking for longer fails.
    EXPECT_GT(enemy->transform()->position().y, -2.0f - 2 * 0.02f);
    EXPECT_FALSE(enemy->isActive);
}

TEST_F(EnemyTest, AnEnemyBackFromThePoolAfterItsDeathStrikesAgain) {
    auto* enemy = Facing(Place<ObstacleEnemy>(kSmall, {0, 0, 1.2f}));
    game.Step(1);
    ASSERT_TRUE(enemy->GetManHitArea()->OnHit(enemy->hitPoints, false));
    // One second lying and 100 frames of sinking to -2 make about 145 frames, well inside the 225
    // allowed.
    ASSERT_TRUE(game.StepUntil([&] { return !enemy->gameObject()->activeSelf(); }, 45 * 5)) << "sunk and put away";

    // Taken out again for the next segment, as its pool hands it out.
    enemy->gameObject()->SetActive(true);
    // The body was put away below the floor, so it is moved back up before OnSpawn readies it for
    // play.
    enemy->transform()->SetPosition({0, 0, 1.2f});
    enemy->OnSpawn(nullptr);
    enemy->OnEnemyAlert();
    EXPECT_TRUE(game.StepUntil([&] { return soldier->hitPoints < soldier->maxHP; }, 90)) << "it no longer lies dead";
}

TEST_F(EnemyTest, AnEnemyKilledWhileAlertedHidesItsBar) {
    auto* enemy = Facing(Place<ObstacleEnemy>(kSmall, {0, 0, 30}));
    game.Step(1);
    ASSERT_TRUE(enemy->GetManHitArea()->OnHit(1, true));
    EXPECT_TRUE(BarShown(*enemy));
    EXPECT_LT(enemy->healthBar->enemyHealth->fillAmount(), 1.0f);
    // The argument is read after the first hit, so it is exactly what is left and kills.
    enemy->GetManHitArea()->OnHit(enemy->hitPoints, true);
    EXPECT_FALSE(BarShown(*enemy));
    // Hiding also refills the bar: the share shown before the kill does not stay on it.
    EXPECT_EQ(enemy->healthBar->enemyHealth->fillAmount(), 1.0f);
}

}  // namespace
}  // namespace brakmoor
