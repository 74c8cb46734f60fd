// Whatever level the store holds, the game starts and plays: the bot plays 6,000 frames
// from saved levels up to the 32-bit top with no pool running out, and the finish lies
// 300 units a level ahead, the level held at its documented maximum.

#include "app/bot/autoplay_bot.h"
#include "engine/platform/app.h"
#include "game/autoplay_view/play_view.h"
#include "game/autoplay_view/play_view_publisher.h"
#include "engine/core/transform.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/segments/platform.h"
#include "game/track/segments/platform_spawner.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace brakmoor {
namespace {

constexpr int32_t kTop = std::numeric_limits<int32_t>::max();

// The parameter is the level put into the store before the game starts.
class SavedLevel : public testing::TestWithParam<int32_t> {};

TEST_P(SavedLevel, PlaysWithoutAPoolRunningOutAndTheFinishWithinReach) {
    const int32_t saved = GetParam();
    // What the game should make of the saved value: anything above the maximum comes back as the
    // maximum.
    const int64_t level = std::min(saved, LocalDataManager::kMaxPlayerLevel);
    TempData folder;
    MenuStart start(folder.root() + "/prefs.db");
    start.store().SetString(start.Key(".appVersion"), App::Global().version());
    start.store().SetInt("isFirstTime", 0);
    start.store().SetInt(start.Key(".PlayerLevel"), saved);
    ASSERT_TRUE(start.store().Save());
    ASSERT_TRUE(start.RunPreloader());
    ASSERT_TRUE(start.ReachMenu());

    EXPECT_EQ(LocalDataManager::PlayerLevel(), level);
    // The correction is logged once, and only when there was one to make; a saved level equal to
    // the maximum logs nothing.
    EXPECT_EQ(start.game().log().Count("is above the last one"), saved > level ? 1 : 0);
    const PlatformSpawner* track = PlatformSpawner::Instance();
    ASSERT_NE(track, nullptr);
    // Level 0 ends at 300 and level 30 at 9,300. For the limit below to hold, the maximum level
    // can be at most 3,332, which ends at 999,900.
    EXPECT_EQ(track->finishPosition, static_cast<float>(300 * (level + 1)));
    EXPECT_LT(track->finishPosition, 1e6f) << "past the physics world's reach";

    PlayViewPublisher publisher;
    PlayView view;
    AutoplayBot bot{1};
    const Player* soldier = GamePlayManager::Instance()->GetPlayer();
    ASSERT_NE(soldier, nullptr);
    float furthest = 0;
    for (int frame = 0; frame < 6000; ++frame) {
        // The bot sees the frame just played, so what it decides can reach the game in the next
        // step at the earliest.
        start.game().Step();
        publisher.Publish(view);
        bot.Step(view);
        furthest = std::max(furthest, soldier->transform()->position().z);
    }
    EXPECT_GT(furthest, 100.0f) << "the bot never ran";
    EXPECT_EQ(start.game().log().Count("ran out of instances"), 0);
    // The bot may win levels on the way, so the level is checked as a range rather than for
    // equality.
    EXPECT_GE(LocalDataManager::PlayerLevel(), level);
    EXPECT_LE(LocalDataManager::PlayerLevel(), LocalDataManager::kMaxPlayerLevel);
}

// Test names are built from the values, so the values must differ, and a negative one would put a
// minus sign where GoogleTest does not accept it.
INSTANTIATE_TEST_SUITE_P(Levels, SavedLevel,
                         testing::Values(0, 1, 30, 3000, 1000000, 20000000, kTop - 1, kTop),
                         [](const testing::TestParamInfo<int32_t>& level) { return "Level" + std::to_string(level.param); });

}  // namespace
}  // namespace brakmoor
