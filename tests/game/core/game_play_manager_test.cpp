// The game-flow manager as far as the level values, coin values, reward and
// affordability go, on the shipped start-up scene.

#include "game/core/game_play_manager.h"

#include "engine/platform/app.h"
#include "engine/platform/store/prefs.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/upgrade_cost.h"
#include "tests/game/core/startup_managers_test.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

using GamePlayManagerTest = StartupManagersTest;

// App settings are process-wide, so both are first set to other values. Finding 45 and never-sleep
// afterwards then shows that starting the scene wrote them.
TEST(GamePlayManagerCreation, RunsAtFortyFiveFramesAndNeverSleeps) {
    App::Global().SetTargetFrameRate(60);
    App::Global().SetSleepTimeout(App::kSystemSetting);
    GameHarness game({.scene = "startup"});
    EXPECT_EQ(App::Global().targetFrameRate(), 45);
    EXPECT_EQ(App::Global().sleepTimeout(), App::kNeverSleep);
    ASSERT_NE(GamePlayManager::Instance(), nullptr);
    EXPECT_NE(GamePlayManager::Instance()->GetUpgrade(), nullptr);
}

// The instance lookup has to follow the living engine: null once the first harness is gone, found
// again in the second. The first pointer dangles after its block, so it is checked inside and not
// compared later.
TEST(GamePlayManagerCreation, InstanceFindsTheManagerOfANewEngine) {
    const GamePlayManager* first = nullptr;
    {
        GameHarness game({.scene = "startup"});
        first = GamePlayManager::Instance();
        ASSERT_NE(first, nullptr);
    }
    EXPECT_EQ(GamePlayManager::Instance(), nullptr);
    GameHarness game({.scene = "startup"});
    EXPECT_NE(GamePlayManager::Instance(), nullptr);
}

struct StageCase {
    int32_t savedLevel;
};

void PrintTo(const StageCase& c, std::ostream* out) { *out << "saved level " << c.savedLevel; }

class GamePlayManagerLevelValues : public GamePlayManagerTest, public testing::WithParamInterface<StageCase> {};

TEST_P(GamePlayManagerLevelValues, ArriveOverThreeFramesForTheLevelReadAtTheStart) {
    // The record holds the last level won, so the level in play is one higher: saved 0 gives
    // values for level 1, saved 23 for level 24.
    const int32_t level = GetParam().savedLevel + 1;
    record().playerLevel = GetParam().savedLevel;
    const GamePlayManager::LevelValues want = GamePlayManager::LevelValuesFor(level);
    // Health and damage never come out as -1 for these cases, so it marks the medium and boss
    // fields as not yet written.
    flow->levelValues.mediumEnemyHealth = flow->levelValues.mediumEnemyDamage = flow->levelValues.bossEnemyHealth = flow->levelValues.bossEnemyDamage = -1;

    // The routine runs up to its first wait inside StartRoutine. That is why the prop and small
    // enemy values are checked before any frame is stepped, while medium and boss still hold the
    // marker.
    flow->StartRoutine(flow->CalculateValuesOnLevelUp());
    record().playerLevel = GetParam().savedLevel + 7;  // later stages keep the level read first
    EXPECT_EQ(flow->levelValues.propObsHealth, GamePlayManager::ValueForLevel(50, level));
    EXPECT_EQ(flow->levelValues.smallEnemyHealth, GamePlayManager::ValueForLevel(75, level));
    EXPECT_EQ(flow->levelValues.smallEnemyDamage, GamePlayManager::ValueForLevel(5, level));
    EXPECT_EQ(flow->levelValues.mediumEnemyHealth, -1);
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, -1);

    game.Step(1);
    EXPECT_EQ(flow->levelValues.mediumEnemyHealth, GamePlayManager::ValueForLevel(100, level));
    EXPECT_EQ(flow->levelValues.mediumEnemyDamage, GamePlayManager::ValueForLevel(10, level));
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, -1);

    game.Step(1);
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, GamePlayManager::ValueForLevel(300, level));
    EXPECT_EQ(flow->levelValues.bossEnemyDamage, GamePlayManager::ValueForLevel(15, level));
    // The staged routine and the one-call LevelValuesFor must agree, or a caller would see
    // different numbers depending on which one it used.
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, want.bossEnemyHealth);
    EXPECT_EQ(flow->levelValues.mediumEnemyDamage, want.mediumEnemyDamage);
}

INSTANTIATE_TEST_SUITE_P(Levels, GamePlayManagerLevelValues,
                         testing::Values(StageCase{0}, StageCase{4}, StageCase{23}, StageCase{49}, StageCase{60}));

TEST_F(GamePlayManagerTest, LevelTwentyFourBossHasTheFloatRoundedHealth) {
    record().playerLevel = 23;
    flow->StartRoutine(flow->CalculateValuesOnLevelUp());
    game.Step(2);
    // The unrounded health is 300 x 50,000,000 = 15,000,000,000. Floats of that size lie 1024
    // apart and this falls exactly halfway, so it rounds to the even neighbour, 512 higher. The
    // boss damage, 15 x 50,000,000, is a multiple of the spacing of 64 there and stays exact. The
    // health also needs a 64-bit field.
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, 15000000512);
    EXPECT_EQ(flow->levelValues.bossEnemyDamage, 750000000);
}

TEST_F(GamePlayManagerTest, ValuesDoNotChangeUntilTheRoutineRunsAgain) {
    flow->StartRoutine(flow->CalculateValuesOnLevelUp());
    game.Step(2);
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, 300);
    // Saved level 1 means level 2, whose boss has 600 health. Five frames with the old 300 show
    // that nothing watches the record; a level change takes effect only when the routine is
    // started again.
    record().playerLevel = 1;
    game.Step(5);
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, 300);
    flow->StartRoutine(flow->CalculateValuesOnLevelUp());
    game.Step(2);
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, 600);
}

struct GoldLevelCase {
    int32_t upgrade4;
    int64_t small;
    int64_t medium;
    int64_t large;
};

void PrintTo(const GoldLevelCase& c, std::ostream* out) { *out << "upgrade 4 at " << c.upgrade4; }

class GamePlayManagerGold : public GamePlayManagerTest, public testing::WithParamInterface<GoldLevelCase> {};

TEST_P(GamePlayManagerGold, CoinsAreWorthTheirUpgradedValue) {
    ASSERT_TRUE(flow->AddGoldValue(1));
    ASSERT_TRUE(flow->AddGoldValue(5));
    ASSERT_TRUE(flow->AddGoldValue(10));
    flow->GetUpgrade()->track(4).currUpgrade = GetParam().upgrade4;
    flow->CalculateAllGoldValue();
    EXPECT_EQ(flow->GoldValueOf(1), GetParam().small);
    EXPECT_EQ(flow->GoldValueOf(5), GetParam().medium);
    EXPECT_EQ(flow->GoldValueOf(10), GetParam().large);
    // Recalculating replaces the worth under the same base key. Were entries keyed by worth, the
    // table would grow and a coin could no longer be found by its base value.
    EXPECT_EQ(flow->goldValues.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(UpgradeLevels, GamePlayManagerGold,
                         testing::Values(GoldLevelCase{1, 1, 5, 10}, GoldLevelCase{2, 1, 6, 12},
                                         GoldLevelCase{5, 1, 9, 18}, GoldLevelCase{6, 2, 10, 20},
                                         GoldLevelCase{80, 16, 84, 168}));

TEST_F(GamePlayManagerTest, InitManagerAppliesTheSavedCoinUpgrade) {
    flow->AddGoldValue(5);
    // The saved array counts from 0 and the tracks from 1, so index 3 feeds track 4. Level 3 makes
    // a 5-coin worth 5 x 1.4 = 7, with no separate call to CalculateAllGoldValue.
    record().upgradeValues[3] = 3;
    flow->InitManager();
    EXPECT_EQ(flow->GoldValueOf(5), 7);
}

// The base value is the key, so two templates cannot share one. The second is turned down with a
// false result and a log line, and the first entry stays.
TEST_F(GamePlayManagerTest, ASecondTemplateWithTheSameValueIsRefused) {
    ASSERT_TRUE(flow->AddGoldValue(5));
    EXPECT_FALSE(flow->AddGoldValue(5));
    EXPECT_TRUE(game.log().Contains("two coin templates have the value 5"));
    EXPECT_EQ(flow->goldValues.size(), 1u);
}

TEST_F(GamePlayManagerTest, AnUnregisteredCoinAddsNothingAndIsLogged) {
    flow->AddGoldValue(5);
    LocalDataManager::SetPlayerCredit(40);
    flow->OnGoldCollect(7);
    EXPECT_EQ(LocalDataManager::PlayerCredit(), 40);
    EXPECT_TRUE(game.log().Contains("no coin template has it"));
    // The failed lookup must not leave an entry behind, as indexing a standard map with a missing
    // key would.
    EXPECT_EQ(flow->goldValues.count(7), 0u);
}

struct RewardLevelCase {
    int32_t savedLevelAfterWin;
    int64_t reward;
};

void PrintTo(const RewardLevelCase& c, std::ostream* out) { *out << "saved level " << c.savedLevelAfterWin; }

class GamePlayManagerReward : public GamePlayManagerTest, public testing::WithParamInterface<RewardLevelCase> {};

// With n = saved level + 1, the expected rewards are n squared times a factor that rises with n: 9
// x 9 x 100 = 8100, 10 x 10 x 200 = 20000, 29 x 29 x 400 = 336400 and 30 x 30 x 6000 = 5400000.
// The neighbouring cases pin the jumps at n = 10 and n = 30.
TEST_P(GamePlayManagerReward, PaysForTheLevelJustReached) {
    record().playerLevel = GetParam().savedLevelAfterWin;
    flow->CalculateLevelWinCoins();
    EXPECT_EQ(flow->levelWinCoins, GetParam().reward);
}

// Winning level 1 stores level 1, so n = 2.
INSTANTIATE_TEST_SUITE_P(Wins, GamePlayManagerReward,
                         testing::Values(RewardLevelCase{1, 400}, RewardLevelCase{8, 8100}, RewardLevelCase{9, 20000},
                                         RewardLevelCase{28, 336400}, RewardLevelCase{29, 5400000}));

struct CreditCase {
    int64_t balance;
    int64_t price;
    bool affordable;
};

void PrintTo(const CreditCase& c, std::ostream* out) { *out << c.balance << " coins, price " << c.price; }

class GamePlayManagerCredit : public GamePlayManagerTest, public testing::WithParamInterface<CreditCase> {};

// The comparison is strict, so a purchase must leave at least one coin: 100 does not cover a price
// of 100, but 101 does. Even a price of 0 is refused on an empty balance. Negative numbers are
// compared as they are, without clamping: -5 exceeds -6.
TEST_P(GamePlayManagerCredit, TheBalanceMustExceedThePrice) {
    LocalDataManager::SetPlayerCredit(GetParam().balance);
    EXPECT_EQ(flow->CheckForSufficientCredit(GetParam().price), GetParam().affordable);
}

INSTANTIATE_TEST_SUITE_P(Cases, GamePlayManagerCredit,
                         testing::Values(CreditCase{100, 100, false}, CreditCase{101, 100, true},
                                         CreditCase{99, 100, false}, CreditCase{0, 0, false}, CreditCase{1, 0, true},
                                         CreditCase{-5, -6, true}, CreditCase{-5, 0, false}));

}  // namespace
}  // namespace brakmoor
