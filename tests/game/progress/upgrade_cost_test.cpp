// Upgrade prices, maximums from the start-up scene and the remembered affordability.

#include "game/progress/upgrade_cost.h"

#include "engine/platform/prefs.h"
#include "game/core/game_play_manager.h"
#include "game/progress/local_data_manager.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace brakmoor {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

using PriceFunction = int64_t (*)(int32_t);

struct PriceCase {
    int track;
    int32_t level;
    int64_t price;
};

void PrintTo(const PriceCase& c, std::ostream* out) { *out << "track " << c.track << " level " << c.level; }

PriceFunction PriceOf(int track) {
    static constexpr PriceFunction kPrices[] = {UpgradeCost::GetUpgrade1Value, UpgradeCost::GetUpgrade2Value,
                                                UpgradeCost::GetUpgrade3Value, UpgradeCost::GetUpgrade4Value,
                                                UpgradeCost::GetUpgrade5Value};
    return kPrices[track - 1];
}

class UpgradePrice : public testing::TestWithParam<PriceCase> {};

TEST_P(UpgradePrice, FollowsTheDecadeRule) { EXPECT_EQ(PriceOf(GetParam().track)(GetParam().level), GetParam().price); }

INSTANTIATE_TEST_SUITE_P(
    TrackOne, UpgradePrice,
    testing::Values(PriceCase{1, 1, 100}, PriceCase{1, 2, 200}, PriceCase{1, 9, 900}, PriceCase{1, 10, 10000},
                    PriceCase{1, 11, 12100}, PriceCase{1, 19, 36100}, PriceCase{1, 20, 800000},
                    PriceCase{1, 29, 2438900}, PriceCase{1, 30, 81000000},
                    // The last exact 32-bit price, then ones 32 bits would wrap negative.
                    PriceCase{1, 68, 2138137600}, PriceCase{1, 69, 2266712100}, PriceCase{1, 83, 4745832100},
                    PriceCase{1, std::numeric_limits<int32_t>::max(), kMax}));
INSTANTIATE_TEST_SUITE_P(OtherTracks, UpgradePrice,
                         testing::Values(PriceCase{2, 1, 75}, PriceCase{3, 1, 50}, PriceCase{4, 1, 50},
                                         PriceCase{2, 10, 7500}, PriceCase{3, 20, 400000}, PriceCase{4, 30, 40500000},
                                         PriceCase{2, 73, 2129868075}, PriceCase{3, 80, 2048000000},
                                         PriceCase{4, 81, 2152336050}));
INSTANTIATE_TEST_SUITE_P(TrackFive, UpgradePrice,
                         testing::Values(PriceCase{5, 1, 75}, PriceCase{5, 3, 225}, PriceCase{5, 10, 750},
                                         PriceCase{5, 80, 6000},
                                         // Through 32-bit floats: 7.5 n rounds before the x10.
                                         PriceCase{5, 16777217, 1258291200}));

TEST(UpgradePriceRange, NeverFallsAsLevelsRise) {
    for (int track = 1; track <= 5; ++track) {
        int64_t previous = 0;
        for (int32_t level = 1; level <= 100000; ++level) {
            const int64_t price = PriceOf(track)(level);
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

TEST_F(UpgradeCostTest, MaximumsComeFromTheStartUpScene) {
    EXPECT_EQ(upgrades->maxUpgrade1, 68);
    EXPECT_EQ(upgrades->maxUpgrade2, 73);
    EXPECT_EQ(upgrades->maxUpgrade3, 80);
    EXPECT_EQ(upgrades->maxUpgrade4, 80);
    EXPECT_EQ(upgrades->maxUpgrade5, 80);
}

TEST_F(UpgradeCostTest, SetAllNextDataCopiesLevelsAndPricesThem) {
    PlayerData record;
    record.upgradeValue1 = 9;
    record.upgradeValue2 = 20;
    record.upgradeValue3 = 80;  // at its maximum
    record.upgradeValue4 = 2;
    record.upgradeValue5 = 3;
    upgrades->SetAllNextData(record);
    EXPECT_EQ(upgrades->currUpgrade1, 9);
    EXPECT_EQ(upgrades->currUpgrade3, 80);
    EXPECT_EQ(upgrades->m_nextUpgrade1Cost, 900);
    EXPECT_EQ(upgrades->m_nextUpgrade2Cost, 600000);
    EXPECT_EQ(upgrades->m_nextUpgrade3Cost, 0);
    EXPECT_EQ(upgrades->m_nextUpgrade4Cost, 100);
    EXPECT_EQ(upgrades->m_nextUpgrade5Cost, 225);
}

TEST_F(UpgradeCostTest, TheLevelAfterNineCostsTenThousand) {
    upgrades->currUpgrade1 = 10;  // level 9 just bought
    upgrades->SetNextUpgrade1();
    EXPECT_EQ(upgrades->m_nextUpgrade1Cost, 10000);
}

TEST_F(UpgradeCostTest, TrackFiveAtItsMaximumHasNoPrice) {
    upgrades->currUpgrade5 = 80;
    upgrades->SetNextUpgrade5();
    EXPECT_EQ(upgrades->m_nextUpgrade5Cost, 0);
    upgrades->currUpgrade5 = 79;
    upgrades->SetNextUpgrade5();
    EXPECT_EQ(upgrades->m_nextUpgrade5Cost, 5925);
}

// One affordability test: the balance at that moment, whether it is forced, what it reports.
struct CheckStep {
    int64_t balance;
    bool forced;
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
    using Check = int32_t (UpgradeCost::*)(bool);
    const Check checks[] = {&UpgradeCost::OnCheckForUpdateUpgrade1, &UpgradeCost::OnCheckForUpdateUpgrade2,
                            &UpgradeCost::OnCheckForUpdateUpgrade3, &UpgradeCost::OnCheckForUpdateUpgrade4,
                            &UpgradeCost::OnCheckForUpdateUpgrade5};
    int64_t* prices[] = {&upgrades->m_nextUpgrade1Cost, &upgrades->m_nextUpgrade2Cost, &upgrades->m_nextUpgrade3Cost,
                         &upgrades->m_nextUpgrade4Cost, &upgrades->m_nextUpgrade5Cost};
    for (int track = 0; track < 5; ++track) {
        *prices[track] = GetParam().price;
        for (size_t i = 0; i < GetParam().steps.size(); ++i) {
            const CheckStep& step = GetParam().steps[i];
            LocalDataManager::SetPlayerCredit(step.balance);
            EXPECT_EQ((upgrades->*checks[track])(step.forced), step.result) << "track " << track + 1 << " step " << i;
        }
    }
}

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
    upgrades->currUpgrade1 = 67;
    upgrades->SetNextUpgrade1();
    EXPECT_EQ(upgrades->OnCheckForUpdateUpgrade1(true), 1);
    upgrades->currUpgrade1 = 68;
    upgrades->SetNextUpgrade1();
    EXPECT_EQ(upgrades->m_nextUpgrade1Cost, 0);
    EXPECT_EQ(upgrades->OnCheckForUpdateUpgrade1(true), -1);
    upgrades->m_nextUpgrade1Cost = 5;  // whatever happens later, the track is done
    EXPECT_EQ(upgrades->OnCheckForUpdateUpgrade1(true), -1);
}

}  // namespace
}  // namespace brakmoor
