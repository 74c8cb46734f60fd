// The soldier's health: smooth gains at any size, regeneration in the menu, the boss
// heal, damage with its flash, death and its timed steps.

#include "engine/core/transform.h"
#include "engine/physics/character_locomotion.h"
#include "game/core/game_play_manager.h"
#include "game/player/health_gain.h"
#include "game/player/player.h"
#include "game/progress/upgrade_cost.h"
#include "tests/game/player/soldier_stage.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace brakmoor {
namespace {

constexpr float kFrame = 1.0f / 45.0f;

// The parameter is the starting value; the target is derived from it.
class LargeGain : public testing::TestWithParam<int64_t> {};

// Past 2^24 the float interpolation alone can stall short of the target forever.
TEST_P(LargeGain, EndsAtTheTargetWithinItsDurationAndNeverGoesBack) {
    const int64_t start = GetParam();
    // Even the largest start fits: 4e18 plus its quarter is 5e18, below the int64_t limit of about
    // 9.2e18.
    const int64_t target = start + start / 4;
    int64_t value = start;
    float t = 0;
    int frames = 0;
    // The cap of 1000 frames turns a stalled gain into a failed check instead of an endless loop.
    while (value < target && frames < 1000) {
        t += kFrame / 2.0f;
        // Each result is fed back as the next starting value while t runs from 0 to 1, so an error
        // in one step carries into the next.
        const int64_t next = HealthGain::Step(value, target, t);
        ASSERT_GE(next, value);
        ASSERT_LE(next, target);
        value = next;
        ++frames;
    }
    EXPECT_EQ(value, target);
    EXPECT_LE(frames, 91);  // 2 s and one frame
}

// 16777216 is 2^24 and 16777217 is the first whole number a float cannot hold.
INSTANTIATE_TEST_SUITE_P(Sizes, LargeGain, testing::Values(int64_t{10000000}, int64_t{16777216}, int64_t{16777217},
                                                           int64_t{1000000000000}, int64_t{4000000000000000000}));

class SoldierHealth : public testing::Test {
protected:
    SoldierStage stage;
    Player& player() { return stage.player(); }
    void Frames(int n) { stage.game().Step(n); }
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BossHeal : public SoldierHealth, public testing::WithParamInterface<int64_t> {};

TEST_P(BossHeal, AddsAQuarterOfTheMaximumOverTwoSecondsAtAnySize) {
    stage.StartRun();
    player().maxHP = GetParam();
    player().hitPoints = GetParam();
    player().OnBossBattleEnd();
    Frames(91);
    // The soldier starts at his maximum and must still gain the full quarter: 100 points become
    // 125.
    EXPECT_EQ(player().hitPoints, GetParam() + GetParam() / 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BossHeal,
                         testing::Values(int64_t{100}, int64_t{10000000}, int64_t{16777216}, int64_t{1000000000000}));

struct RegenCase {
    int64_t maxHP;
    int64_t perSecond;
};

class Regeneration : public SoldierHealth, public testing::WithParamInterface<RegenCase> {};

TEST_P(Regeneration, GainsAHundredAndTwentiethOfTheMaximumEachSecond) {
    player().maxHP = GetParam().maxHP;
    // Starting at half leaves room for four gains below the maximum: 600 of 1200 rises to 640.
    player().hitPoints = GetParam().maxHP / 2;
    player().InitPlayer();
    Frames(216);  // 4.8 s: four gains of half a second, one each second
    EXPECT_EQ(player().hitPoints, GetParam().maxHP / 2 + 4 * GetParam().perSecond);
}

// The division by 120 drops the remainder, so 239 gives 1 and 240 gives 2. For 100 it would give
// 0, yet one point is expected: a gain is at least 1.
INSTANTIATE_TEST_SUITE_P(Maxima, Regeneration,
                         testing::Values(RegenCase{100, 1}, RegenCase{239, 1}, RegenCase{240, 2}, RegenCase{1200, 10}));

TEST_F(SoldierHealth, RegenerationStopsAtTheMaximum) {
    player().maxHP = 1200;
    player().hitPoints = 1195;
    player().InitPlayer();
    // A full gain here is 10 points, which would reach 1205, so the first one already has to be
    // cut at 1200.
    Frames(45 * 3);
    EXPECT_EQ(player().hitPoints, 1200);
}

TEST_F(SoldierHealth, AHealthUpgradeDuringRegenerationIsNotUndoneByTheRunningGain) {
    player().maxHP = 1200;
    player().hitPoints = 100;
    player().InitPlayer();
    Frames(50);  // a gain is under way
    // The level is written straight to the track, so it must be in place before OnHealthUpgrade is
    // called.
    stage.upgrades().track(1).currUpgrade = 3;
    player().OnHealthUpgrade();
    const int64_t full = GamePlayManager::ValueForUpgradeLevel(100, 3);
    EXPECT_EQ(player().hitPoints, full);
    // Two seconds outlast the running half-second gain and reach the next ones. Checking each
    // frame catches a value that is overwritten and later restored.
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        ASSERT_EQ(player().hitPoints, full) << "frame " << frame;
    }
}

TEST_F(SoldierHealth, DamageFlashesForNineFrames) {
    stage.StartRun();
    const int64_t before = player().hitPoints;
    player().ApplyDamage(7);
    EXPECT_EQ(player().hitPoints, before - 7);
    EXPECT_TRUE(player().isFlashing());
    EXPECT_FLOAT_EQ(player().flashAlpha(), 1.0f);
    Renderer* overlay = player().gameObject()->transform()->Find("Body/Flash")->gameObject()->GetComponent<Renderer>();
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1);
        // After eight frames the alpha is 1 - 0.96 = 0.04; the ninth would take it below zero, and
        // there the flash ends.
        EXPECT_NEAR(player().flashAlpha(), 1.0f - 0.12f * static_cast<float>(frame), 1e-5f);
        EXPECT_TRUE(overlay->enabled()) << frame;
    }
    Frames(1);
    EXPECT_FALSE(player().isFlashing());
    EXPECT_FALSE(overlay->enabled());
}

TEST_F(SoldierHealth, DamageBeforeTheRunIsIgnoredWithoutAFlash) {
    // InitPlayer without StartRun leaves him in the menu. No frame is stepped, so regeneration
    // cannot blur the comparison.
    player().InitPlayer();
    const int64_t before = player().hitPoints;
    player().ApplyDamage(30);
    EXPECT_EQ(player().hitPoints, before);
    EXPECT_FALSE(player().isFlashing());
}


// The parameter is the damage beyond his remaining points: 0 kills exactly, the others overshoot,
// and each must leave 0 and not a negative number.
class Death : public SoldierHealth, public testing::WithParamInterface<int64_t> {};

TEST_P(Death, StopsHimAndFadesTwoSecondsLaterThenEndsOneSecondAfter) {
    stage.StartRun();
    player().ApplyDamage(player().hitPoints + GetParam());
    EXPECT_EQ(player().hitPoints, 0);
    EXPECT_FALSE(player().isActive);
    // The state still reads Running after death, so isActive is what tells a dead soldier from a
    // live one.
    EXPECT_EQ(player().state, PlayerState::Running);
    EXPECT_FALSE(player().isFlashing());
    EXPECT_FALSE(player().locomotion()->isMoving());
    EXPECT_TRUE(player().IsInvoking("OnFadeOut"));
    // 89 frames are 1.98 s, just short of the fade; two more make 2.02 s. The 46 frames after that
    // add 1.02 s and pass the final step.
    Frames(89);
    EXPECT_TRUE(player().IsInvoking("OnFadeOut"));
    Frames(2);
    EXPECT_FALSE(player().IsInvoking("OnFadeOut"));
    EXPECT_TRUE(player().IsInvoking("OnPlayerDeath"));
    Frames(46);
    EXPECT_FALSE(player().IsInvoking("OnPlayerDeath"));
    // The points are read again here, so the check does not depend on what OnPlayerDeath left in
    // them.
    const int64_t after = player().hitPoints;
    player().ApplyDamage(5);
    EXPECT_EQ(player().hitPoints, after);
}

INSTANTIATE_TEST_SUITE_P(Overkill, Death, testing::Values(int64_t{0}, int64_t{1}, int64_t{1000000}));

TEST_F(SoldierHealth, ContinueRevivesWithThirtyMorePoints) {
    stage.StartRun();
    player().ApplyDamage(player().hitPoints);
    // The revival comes in the same frame as the death, while its timed steps are still ahead.
    player().ContinueGame();
    EXPECT_TRUE(player().isActive);
    EXPECT_EQ(player().hitPoints, 30);
    const float z = player().transform()->position().z;
    // 20 frames are 0.44 s, in which he must run more than one unit: being active again is not
    // enough.
    Frames(20);
    EXPECT_GT(player().transform()->position().z, z + 1);
}

}  // namespace
}  // namespace brakmoor
