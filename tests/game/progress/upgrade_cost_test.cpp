// Upgrade prices, maximums from the start-up scene and the remembered affordability.

#include "game/progress/upgrade_cost.h"

#include "engine/platform/store/prefs.h"
#include "game/core/game_play_manager.h"
#include "game/progress/local_data_manager.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace brakmoor {
namespace {

// Checks upgrade prices first as a pure function of track and level, then as state kept by the
// start-up scene's UpgradeCost. The price tables call the static GetUpgradeValue with no game
// running, while the fixture loads the scene and gives it an in-memory store. There a test sets a
// track's level, has SetNextUpgrade price it, and asks OnCheckForUpdateUpgrade whether the
// player's credit covers it. Each track remembers that answer, so the order of checks matters.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

struct PriceCase {
    int track;
    int32_t level;
    int64_t price;
};

// GoogleTest picks this up by argument type to describe a failing case; without it the parameter
// would print as raw bytes.
void PrintTo(const PriceCase& c, std::ostream* out) { *out << "track " << c.track << " level " << c.level; }

class UpgradePrice : public testing::TestWithParam<PriceCase> {};

TEST_P(UpgradePrice, FollowsTheDecadeRule) { EXPECT_EQ(UpgradeCost::GetUpgradeValue(GetParam().track, GetParam().level), GetParam().price); }

// The price is 100 times the level raised to a power that steps up by decade: 1 below level 10, 2
// from 10, 3 from 20 and 4 from 30 on. Level 19 costs 100 x 19^2 = 36100, level 20 costs 100 x
// 20^3 = 800000. The highest level would overflow 64 bits, so its price stops at kMax.
INSTANTIATE_TEST_SUITE_P(
    TrackOne, UpgradePrice,
    testing::Values(PriceCase{1, 1, 100}, PriceCase{1, 2, 200}, PriceCase{1, 9, 900}, PriceCase{1, 10, 10000},
                    PriceCase{1, 11, 12100}, PriceCase{1, 19, 36100}, PriceCase{1, 20, 800000},
                    PriceCase{1, 29, 2438900}, PriceCase{1, 30, 81000000},
                    // The last exact 32-bit price, then ones 32 bits would wrap negative.
                    PriceCase{1, 68, 2138137600}, PriceCase{1, 69, 2266712100}, PriceCase{1, 83, 4745832100},
                    PriceCase{1, std::numeric_limits<int32_t>::max(), kMax}));
// Same powers, with a base of 75 on track 2 and 50 on tracks 3 and 4: 75 x 10^2 = 7500, 50 x 20^3
// = 400000.
INSTANTIATE_TEST_SUITE_P(OtherTracks, UpgradePrice,
                         testing::Values(PriceCase{2, 1, 75}, PriceCase{3, 1, 50}, PriceCase{4, 1, 50},
                                         PriceCase{2, 10, 7500}, PriceCase{3, 20, 400000}, PriceCase{4, 30, 40500000},
                                         PriceCase{2, 73, 2129868075}, PriceCase{3, 80, 2048000000},
                                         PriceCase{4, 81, 2152336050}));
// Track 5 has no decade jumps, just 75 per level. A 32-bit float stores 16777217 as 16777216, so
// the last price is 75 below the exact 1258291275.
INSTANTIATE_TEST_SUITE_P(TrackFive, UpgradePrice,
                         testing::Values(PriceCase{5, 1, 75}, PriceCase{5, 3, 225}, PriceCase{5, 10, 750},
                                         PriceCase{5, 80, 6000},
                                         // Through 32-bit floats: 7.5 n rounds before the x10.
                                         PriceCase{5, 16777217, 1258291200}));

TEST(UpgradePriceRange, NeverFallsAsLevelsRise) {
    for (int track = 1; track <= 5; ++track) {
        int64_t previous = 0;
        for (int32_t level = 1; level <= 100000; ++level) {
            const int64_t price = UpgradeCost::GetUpgradeValue(track, level);
            // Equal neighbours are allowed because steep tracks run into the int64_t limit within
            // this range: 100 x 100000^4 is 10^22.
            ASSERT_GE(price, previous) << "track " << track << " level " << level;
            previous = price;
        }
    }
}

class UpgradeCostTest : public testing::Test {
protected:
    void SetUp() override {
        store.OpenInMemory();
        ASSERT_NE(LocalDataManager::Instance(), nullptr);
        LocalDataManager::Instance()->UseStore(store);
        game.Step(1);
        ASSERT_NE(GamePlayManager::Instance(), nullptr);
        upgrades = GamePlayManager::Instance()->GetUpgrade();
        ASSERT_NE(upgrades, nullptr);
    }

    Prefs store;
    GameHarness game{{.scene = "startup"}};
    UpgradeCost* upgrades = nullptr;
};

// On tracks 1 to 4 the maximum is the last level whose price fits in 32 bits: on track 1, level 68
// gives 2138137600 and level 69 gives 2266712100.
TEST_F(UpgradeCostTest, MaximumsComeFromTheStartUpScene) {
    EXPECT_EQ(upgrades->track(1).maxUpgrade, 68);
    EXPECT_EQ(upgrades->track(2).maxUpgrade, 73);
    EXPECT_EQ(upgrades->track(3).maxUpgrade, 80);
    EXPECT_EQ(upgrades->track(4).maxUpgrade, 80);
    EXPECT_EQ(upgrades->track(5).maxUpgrade, 80);
}

TEST_F(UpgradeCostTest, SetAllNextDataCopiesLevelsAndPricesThem) {
    PlayerData record;
    record.upgradeValues[0] = 9;
    record.upgradeValues[1] = 20;
    record.upgradeValues[2] = 80;  // at its maximum
    record.upgradeValues[3] = 2;
    record.upgradeValues[4] = 3;
    // The record counts tracks from 0 and track() from 1, so upgradeValues[1] = 20 prices track 2
    // at 75 x 20^3 = 600000. A track at its maximum gets price 0.
    upgrades->SetAllNextData(record);
    EXPECT_EQ(upgrades->track(1).currUpgrade, 9);
    EXPECT_EQ(upgrades->track(3).currUpgrade, 80);
    EXPECT_EQ(upgrades->track(1).nextUpgradeCost, 900);
    EXPECT_EQ(upgrades->track(2).nextUpgradeCost, 600000);
    EXPECT_EQ(upgrades->track(3).nextUpgradeCost, 0);
    EXPECT_EQ(upgrades->track(4).nextUpgradeCost, 100);
    EXPECT_EQ(upgrades->track(5).nextUpgradeCost, 225);
}

TEST_F(UpgradeCostTest, TheLevelAfterNineCostsTenThousand) {
    // currUpgrade is the level on offer, not the last one bought, so 10 here is priced as level
    // 10.
    upgrades->track(1).currUpgrade = 10;  // level 9 just bought
    upgrades->SetNextUpgrade(1);
    EXPECT_EQ(upgrades->track(1).nextUpgradeCost, 10000);
}

TEST_F(UpgradeCostTest, TrackFiveAtItsMaximumHasNoPrice) {
    upgrades->track(5).currUpgrade = 80;
    upgrades->SetNextUpgrade(5);
    EXPECT_EQ(upgrades->track(5).nextUpgradeCost, 0);
    // Price 0 is not sticky in SetNextUpgrade: one level below the maximum the track is priced
    // again, 79 x 75 = 5925.
    upgrades->track(5).currUpgrade = 79;
    upgrades->SetNextUpgrade(5);
    EXPECT_EQ(upgrades->track(5).nextUpgradeCost, 5925);
}

// One affordability test: the balance at that moment, whether it is forced, what it reports.
struct CheckStep {
    int64_t balance;
    bool forced;
    // 1 when the balance is above the price, 0 when it is not, -1 when the track has nothing left
    // to buy.
    int32_t result;
};

struct CheckCase {
    const char* name;
    int64_t price;
    std::vector<CheckStep> steps;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class UpgradeAffordability : public UpgradeCostTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(UpgradeAffordability, RemembersItsLastResult) {
    // Each track replays the whole sequence on the same UpgradeCost, so a memory shared between
    // tracks would show: the 1 that ends one track's steps would spoil an unforced 0 at the start
    // of the next.
    for (int track = 1; track <= UpgradeCost::kTrackCount; ++track) {
        upgrades->track(track).nextUpgradeCost = GetParam().price;
        for (size_t i = 0; i < GetParam().steps.size(); ++i) {
            const CheckStep& step = GetParam().steps[i];
            LocalDataManager::SetPlayerCredit(step.balance);
            EXPECT_EQ(upgrades->OnCheckForUpdateUpgrade(track, step.forced), step.result)
                << "track " << track << " step " << i;
        }
    }
}

// An unforced check keeps an earlier 1 and retests only a 0; a forced check retests both. At price
// 100, a balance of 500 gives 1, then 50 unforced still gives 1, and 50 forced gives 0.
INSTANTIATE_TEST_SUITE_P(
    Sequences, UpgradeAffordability,
    testing::Values(
        CheckCase{"EqualIsNotEnough", 100, {{100, false, 0}, {101, false, 1}}},
        CheckCase{"AGainDoesNotRetestAnAffordableTrack", 100, {{500, false, 1}, {50, false, 1}, {50, true, 0}}},
        CheckCase{"AGainRetestsAnUnaffordableTrack", 100, {{50, false, 0}, {150, false, 1}}},
        CheckCase{"SpendingRetestsEverything", 100, {{150, true, 1}, {20, true, 0}, {1000, true, 1}}},
        CheckCase{"AtTheMaximumForever", 0, {{0, false, -1}, {1000000, true, -1}, {-5, false, -1}}}));

TEST_F(UpgradeCostTest, ATrackThatReachesItsMaximumStaysFinal) {
    LocalDataManager::SetPlayerCredit(3000000000);
    upgrades->track(1).currUpgrade = 67;
    upgrades->SetNextUpgrade(1);
    EXPECT_EQ(upgrades->OnCheckForUpdateUpgrade(1, true), 1);
    upgrades->track(1).currUpgrade = 68;
    upgrades->SetNextUpgrade(1);
    EXPECT_EQ(upgrades->track(1).nextUpgradeCost, 0);
    // This check records the track as final. From then on even a forced check ignores the price,
    // unlike SetNextUpgrade, which prices a track afresh from its level.
    EXPECT_EQ(upgrades->OnCheckForUpdateUpgrade(1, true), -1);
    upgrades->track(1).nextUpgradeCost = 5;  // whatever happens later, the track is done
    EXPECT_EQ(upgrades->OnCheckForUpdateUpgrade(1, true), -1);
}

}  // namespace
}  // namespace brakmoor
