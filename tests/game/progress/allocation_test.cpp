// What runs during play must not touch the heap: the short text of hit points, damage
// and coins, the level-value routine after a won level, and the saves of a first win.

#include "engine/platform/store/prefs.h"
#include "game/core/game_play_manager.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/game_harness.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

class PlayAllocations : public testing::TestWithParam<int64_t> {
protected:
    GameHarness game{{.scene = "startup"}};
};

TEST_P(PlayAllocations, ShortTextOfA64BitValueAllocatesNothing) {
    std::string text;
    // Both the string and the BigInt are built before counting starts, so only the two GetString
    // overloads and the assignments of their results are measured.
    const BigInt big(GetParam());
    AllocationCount count;
    text = NumberHandler::GetString(GetParam());
    text = NumberHandler::GetString(big);
    // Stop is evaluated before the failure message is put together, so the message's own
    // allocations do not count.
    EXPECT_EQ(count.Stop(), 0) << GetParam() << " -> " << text;
}

INSTANTIATE_TEST_SUITE_P(PlayValues, PlayAllocations,
                         testing::Values(0, 7, 999, 1000, 12345, 999999, 15000000512, 100000000000000000,
                                         1000000000000000000, std::numeric_limits<int64_t>::max(), -5000,
                                         -12345678));

TEST(PlayAllocationsRoutine, LevelValuesAfterAWinAllocateNothing) {
    GameHarness game({.scene = "startup"});
    GamePlayManager* flow = GamePlayManager::Instance();
    ASSERT_NE(flow, nullptr);
    game.Step(1);
    flow->StartRoutine(flow->CalculateValuesOnLevelUp());  // warms the routine arena
    // Three frames let the first run finish, so none of its work falls into the counted part.
    game.Step(3);
    // A level other than the starting one shows that the counted run really calculated: level 12
    // must give the boss health of level 13.
    LocalDataManager::GetPlayerData()->playerLevel = 12;
    AllocationCount count;
    flow->StartRoutine(flow->CalculateValuesOnLevelUp());
    // The frames are inside the count, so it covers the routine's steps and whatever else the
    // scene does in them.
    game.Step(3);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(flow->levelValues.bossEnemyHealth, GamePlayManager::ValueForLevel(300, 13));
}

TEST(PlayAllocationsSaves, TheFirstWinsSavesOnAFreshStoreAllocateNothing) {
    GameHarness game({.scene = "startup"});
    LocalDataManager* data = LocalDataManager::Instance();
    ASSERT_NE(data, nullptr);
    Prefs store;
    store.OpenInMemory();
    data->UseStore(store);
    data->Load();
    const size_t keysAtLoad = store.keyCount();
    AllocationCount count;
    data->SetBossHealth(0.5f);  // a boss blow
    data->SetLevel(1);          // the level won
    data->SaveCredits();        // its reward
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(store.keyCount(), keysAtLoad + 3) << "three keys the fresh store did not have";
    EXPECT_EQ(LocalDataManager::GetPlayerData()->playerLevel, 1);
}

}  // namespace
}  // namespace brakmoor
