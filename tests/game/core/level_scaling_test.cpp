// The growth functions, the level reward and coin values: exact numbers of the
// balance, including the 32-bit float steps, and what happens past the 64-bit range.

#include "game/core/game_play_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace brakmoor {
namespace {

// Pins the balance formulas of GamePlayManager as tables: opponent growth, upgrade growth,
// interpolation, angle wrapping, the level reward and coin value. Each table has its own case
// struct and a parameterized test that passes a row to one static function and compares the exact
// result, or a near-equal float for angles. One loop test instead walks both growth functions
// level by level. Results too big for int64_t are expected to stop at kMax, the bound the tables
// share.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// base is the value at level 1, so rows with level 1 return it unchanged. expected is 64-bit
// because rows reach up to kMax.
struct GrowthCase {
    int64_t base;
    int32_t level;
    int64_t expected;
};

void PrintTo(const GrowthCase& c, std::ostream* out) { *out << "base " << c.base << " level " << c.level; }

class ValueForLevelTable : public testing::TestWithParam<GrowthCase> {};

TEST_P(ValueForLevelTable, MatchesTheBalance) {
    const GrowthCase& c = GetParam();
    EXPECT_EQ(GamePlayManager::ValueForLevel(c.base, c.level), c.expected);
    EXPECT_EQ(GamePlayManager::ValueForLevel(c.base, c.level, true), c.expected);  // isLog changes nothing
}

// A step to a level divisible by 3 multiplies by 2.5 and other steps by 2, so three levels make a
// factor of 10: 300, 600, 1500, 3000. At level 24 the exact value would be 15000000000, but floats
// of that size lie 1024 apart, and the tie rounds to 15000000512. Doing the steps in double would
// break this row.
INSTANTIATE_TEST_SUITE_P(
    BossHealth, ValueForLevelTable,
    testing::Values(GrowthCase{300, 1, 300}, GrowthCase{300, 2, 600}, GrowthCase{300, 3, 1500}, GrowthCase{300, 4, 3000},
                    GrowthCase{300, 5, 6000}, GrowthCase{300, 6, 15000}, GrowthCase{300, 7, 30000},
                    GrowthCase{300, 10, 300000}, GrowthCase{300, 24, 15000000512}));
// The same steps from 75. Level 24 would be 3750000000 exactly; floats are 256 apart there, which
// gives 3750000128.
INSTANTIATE_TEST_SUITE_P(
    SmallEnemyHealth, ValueForLevelTable,
    testing::Values(GrowthCase{75, 1, 75}, GrowthCase{75, 2, 150}, GrowthCase{75, 3, 375}, GrowthCase{75, 4, 750},
                    GrowthCase{75, 5, 1500}, GrowthCase{75, 6, 3750}, GrowthCase{75, 7, 7500},
                    GrowthCase{75, 10, 75000}, GrowthCase{75, 24, 3750000128}));
// Level 24 is exact here, since 250000000 is a multiple of 16, the float spacing at that size.
INSTANTIATE_TEST_SUITE_P(
    SmallEnemyDamage, ValueForLevelTable,
    testing::Values(GrowthCase{5, 1, 5}, GrowthCase{5, 2, 10}, GrowthCase{5, 3, 25}, GrowthCase{5, 4, 50},
                    GrowthCase{5, 5, 100}, GrowthCase{5, 6, 250}, GrowthCase{5, 7, 500}, GrowthCase{5, 10, 5000},
                    GrowthCase{5, 24, 250000000}));
// The last levels inside the 64-bit range, computed independently with exact
// arithmetic and IEEE single-precision rounding.
INSTANTIATE_TEST_SUITE_P(RangeEnds, ValueForLevelTable,
                         testing::Values(GrowthCase{300, 50, 5999999768401543168},
                                         GrowthCase{5, 55, 4999999990253223936},
                                         GrowthCase{75, 52, 7499999710501928960},
                                         GrowthCase{100, 51, 4999999990253223936}));
// Past the range the value stays at the top instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Saturated, ValueForLevelTable,
                         testing::Values(GrowthCase{300, 51, kMax}, GrowthCase{300, 52, kMax},
                                         GrowthCase{300, 1000, kMax}, GrowthCase{5, 56, kMax},
                                         GrowthCase{100, 52, kMax},
                                         GrowthCase{1, std::numeric_limits<int32_t>::max(), kMax}));
// A level below 1 gets one step, chosen by the level's remainder modulo 3.
INSTANTIATE_TEST_SUITE_P(BelowOne, ValueForLevelTable,
                         testing::Values(GrowthCase{300, 0, 750}, GrowthCase{300, -1, 600}, GrowthCase{300, -2, 600},
                                         GrowthCase{300, -3, 750}));

class ValueForUpgradeLevelTable : public testing::TestWithParam<GrowthCase> {};

TEST_P(ValueForUpgradeLevelTable, MatchesTheBalance) {
    const GrowthCase& c = GetParam();
    EXPECT_EQ(GamePlayManager::ValueForUpgradeLevel(c.base, c.level), c.expected);
}

// Each level multiplies by 1.5 and drops the fraction before the next step; levels 10 and 20
// multiply by 3 instead. So 225 gives 337, then 337 * 1.5 = 505.5 gives 505, where a single
// rounding at the end would give 506. Level 9 to 10 is 2553 * 3 = 7659.
INSTANTIATE_TEST_SUITE_P(
    Health, ValueForUpgradeLevelTable,
    testing::Values(GrowthCase{100, 1, 100}, GrowthCase{100, 2, 150}, GrowthCase{100, 3, 225},
                    GrowthCase{100, 4, 337}, GrowthCase{100, 5, 505}, GrowthCase{100, 6, 757},
                    GrowthCase{100, 7, 1135}, GrowthCase{100, 8, 1702}, GrowthCase{100, 9, 2553},
                    GrowthCase{100, 10, 7659}, GrowthCase{100, 11, 11488}, GrowthCase{100, 20, 883269},
                    GrowthCase{100, 21, 1324903}));
// Dropping the fraction at every level weighs most on a small base: 5, 7, 10, 15 and so on reach
// 109 at level 9, while 5 * 1.5^8 is about 128.
INSTANTIATE_TEST_SUITE_P(Gun, ValueForUpgradeLevelTable,
                         testing::Values(GrowthCase{5, 1, 5}, GrowthCase{5, 2, 7}, GrowthCase{5, 3, 10},
                                         GrowthCase{5, 4, 15}, GrowthCase{5, 5, 22}, GrowthCase{5, 6, 33},
                                         GrowthCase{5, 7, 49}, GrowthCase{5, 8, 73}, GrowthCase{5, 9, 109},
                                         GrowthCase{5, 10, 327}, GrowthCase{5, 11, 490}, GrowthCase{5, 20, 37641},
                                         GrowthCase{5, 21, 56461}));
// The tripling follows the level, not the value. The sword has 505 at level 9 and goes to 1515,
// while health has 505 at level 5 and goes to 757.
INSTANTIATE_TEST_SUITE_P(Sword, ValueForUpgradeLevelTable,
                         testing::Values(GrowthCase{20, 1, 20}, GrowthCase{20, 2, 30}, GrowthCase{20, 3, 45},
                                         GrowthCase{20, 4, 67}, GrowthCase{20, 5, 100}, GrowthCase{20, 6, 150},
                                         GrowthCase{20, 7, 225}, GrowthCase{20, 8, 337}, GrowthCase{20, 9, 505},
                                         GrowthCase{20, 10, 1515}, GrowthCase{20, 11, 2272},
                                         GrowthCase{20, 20, 174681}, GrowthCase{20, 21, 262021}));
// The last levels that fit. For base 100, another 1.5 on top of 7014906175443435520 passes the
// 64-bit limit of about 9.22e18.
INSTANTIATE_TEST_SUITE_P(RangeEnds, ValueForUpgradeLevelTable,
                         testing::Values(GrowthCase{100, 83, 7014906175443435520},
                                         GrowthCase{5, 89, 3405093502978097152},
                                         GrowthCase{20, 87, 7023249269674999808}));
INSTANTIATE_TEST_SUITE_P(Saturated, ValueForUpgradeLevelTable,
                         testing::Values(GrowthCase{100, 84, kMax}, GrowthCase{100, 85, kMax},
                                         GrowthCase{100, 500, kMax}, GrowthCase{5, 90, kMax},
                                         GrowthCase{20, std::numeric_limits<int32_t>::max(), kMax}));

// Nothing in play may fall as the level rises: no wrap to negative or small values.
TEST(GrowthPastTheRange, NeverFallsAsLevelsRise) {
    for (int64_t base : {1, 5, 10, 15, 20, 50, 75, 100, 300}) {
        int64_t opponent = 0;
        int64_t player = 0;
        for (int32_t level = 1; level <= 400; ++level) {
            const int64_t nextOpponent = GamePlayManager::ValueForLevel(base, level);
            const int64_t nextPlayer = GamePlayManager::ValueForUpgradeLevel(base, level);
            // Equal values are allowed, not only rising ones. Base 1 stays at 1 through upgrade
            // level 9, because 1.5 is cut to 1 each time, and both curves are flat once they reach
            // kMax.
            ASSERT_GE(nextOpponent, opponent) << "base " << base << " level " << level;
            ASSERT_GE(nextPlayer, player) << "base " << base << " level " << level;
            opponent = nextOpponent;
            player = nextPlayer;
        }
        // Shows that the 400 levels really crossed the end of the range for this base, so the
        // checks above covered the saturated part too.
        EXPECT_EQ(opponent, kMax);
        EXPECT_EQ(player, kMax);
    }
}

struct LerpCase {
    int64_t a;
    int64_t b;
    float t;
    int64_t expected;
};

void PrintTo(const LerpCase& c, std::ostream* out) { *out << c.a << ".." << c.b << " at " << c.t; }

class LerpTable : public testing::TestWithParam<LerpCase> {};

TEST_P(LerpTable, ClampsAndTruncates) {
    const LerpCase& c = GetParam();
    EXPECT_EQ(GamePlayManager::Lerp(c.a, c.b, c.t), c.expected) << c.a << ".." << c.b << " at " << c.t;
}

// t is held to 0..1, so 1.7 gives b and -0.2 gives a; NaN also gives a. Fractions are cut: 10 + 10
// * 0.55 = 15.5 becomes 15. b may be below a. The last row needs a limit of its own, since the
// largest int64_t becomes 2^63 as a float, one more than the type can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, LerpTable,
    testing::Values(LerpCase{0, 100, 1.7f, 100}, LerpCase{0, 100, -0.2f, 0}, LerpCase{10, 20, 0.55f, 15},
                    LerpCase{0, 100, 0.5f, 50}, LerpCase{100, 0, 0.25f, 75}, LerpCase{0, 7, 0.99f, 6},
                    // Large values go through a 32-bit float: 16777217 is not a float.
                    LerpCase{16777217, 16777217, 0.5f, 16777216},
                    LerpCase{0, 100, std::numeric_limits<float>::quiet_NaN(), 0},
                    LerpCase{0, std::numeric_limits<int64_t>::max(), 1.0f, kMax}));

struct AngleCase {
    float angle;
    float expected;
};

void PrintTo(const AngleCase& c, std::ostream* out) { *out << c.angle; }

class ClampAngleTable : public testing::TestWithParam<AngleCase> {};

TEST_P(ClampAngleTable, BringsIntoOneTurn) {
    EXPECT_FLOAT_EQ(GamePlayManager::ClampAngle(GetParam().angle), GetParam().expected) << GetParam().angle;
}

// The result lies from 0 up to but not including 360: 360 and 720 give 0, and -370 needs two turns
// added to reach 350. The float comparison treats negative zero as equal to zero, so the sign of
// the result for -720 does not matter.
INSTANTIATE_TEST_SUITE_P(Cases, ClampAngleTable,
                         testing::Values(AngleCase{370, 10}, AngleCase{360, 0}, AngleCase{-10, 350}, AngleCase{0, 0},
                                         AngleCase{90, 90}, AngleCase{720, 0}, AngleCase{-370, 350},
                                         AngleCase{-0.5f, 359.5f}, AngleCase{1080.5f, 0.5f},
                                         AngleCase{-720, 0}));

struct RewardCase {
    int32_t n;
    int64_t expected;
};

void PrintTo(const RewardCase& c, std::ostream* out) { *out << "n " << c.n; }

class LevelRewardTable : public testing::TestWithParam<RewardCase> {};

TEST_P(LevelRewardTable, GrowsByDecade) { EXPECT_EQ(GamePlayManager::LevelWinCoins(GetParam().n), GetParam().expected); }

// The reward is n * n times a factor that changes with the decade: 100 below 10, 200 from 10, 400
// from 20. The rows from 30 up fit 200 * n, so 30 gives 900 * 6000 = 5400000, a jump from the
// 336400 at 29.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRewardTable,
    testing::Values(RewardCase{2, 400}, RewardCase{9, 8100}, RewardCase{10, 20000}, RewardCase{19, 72200},
                    RewardCase{20, 160000}, RewardCase{29, 336400}, RewardCase{30, 5400000},
                    // The last reward that 32-bit arithmetic gets right, and the next one,
                    // which it would wrap to a negative number.
                    RewardCase{220, 2129600000}, RewardCase{221, 2158772200},
                    RewardCase{std::numeric_limits<int32_t>::max(), kMax}));

struct GoldCase {
    int32_t base;
    int32_t upgradeLevel;
    int64_t expected;
};

void PrintTo(const GoldCase& c, std::ostream* out) { *out << "base " << c.base << " at " << c.upgradeLevel; }

class GoldValueTable : public testing::TestWithParam<GoldCase> {};

TEST_P(GoldValueTable, AddsAFifthPerLevelRoundedDown) {
    const GoldCase& c = GetParam();
    EXPECT_EQ(GamePlayManager::GoldValueAtUpgrade(c.base, c.upgradeLevel), c.expected);
}

// The value is base + base * (level - 1) / 5, rounded down. Base 1 therefore stays at 1 until
// level 6, where 5 / 5 adds the first whole coin, while base 5 gains one coin per level.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoldValueTable,
    testing::Values(GoldCase{1, 1, 1}, GoldCase{1, 2, 1}, GoldCase{1, 3, 1}, GoldCase{1, 4, 1}, GoldCase{1, 5, 1},
                    GoldCase{1, 6, 2}, GoldCase{5, 1, 5}, GoldCase{5, 2, 6}, GoldCase{5, 3, 7}, GoldCase{5, 4, 8},
                    GoldCase{5, 5, 9}, GoldCase{5, 6, 10}, GoldCase{10, 1, 10}, GoldCase{10, 2, 12},
                    GoldCase{10, 3, 14}, GoldCase{10, 4, 16}, GoldCase{10, 5, 18}, GoldCase{10, 6, 20},
                    // 32-bit arithmetic would wrap here; the value keeps growing instead.
                    GoldCase{1000000, 3000, 600800000}));

}  // namespace
}  // namespace brakmoor
