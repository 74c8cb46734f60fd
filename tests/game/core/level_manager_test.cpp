// The level's start points, the run clock and the score record.

#include "game/core/level_manager.h"

#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/core/game_play_manager.h"
#include "game/core/score_manager.h"
#include "game/core/timer.h"
#include "tests/game/core/flow_world.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// Checks the run clock, first as a pure format function and then as a component in a small scene,
// and after it the score record and the player's start point. The clock tests build their scene
// from temporary files and advance it by whole frames, so elapsed time is exact. The last two
// tests change shared state first, so that a reset doing nothing would fail.
struct ClockCase {
    float seconds;
    const char* text;
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.seconds << " s"; }

class TimerFormat : public testing::TestWithParam<ClockCase> {};

TEST_P(TimerFormat, MinutesThenUnpaddedSecondsWithTwoDecimals) {
    EXPECT_EQ(Timer::Format(GetParam().seconds), GetParam().text);
}

// Minutes are split off before the seconds are rounded, so 59.999 shows as 0:60.00 and not
// 1:00.00. There is no hour field: 3725 s is 62 minutes and 5 seconds.
INSTANTIATE_TEST_SUITE_P(Clock, TimerFormat,
                         testing::Values(ClockCase{75.456f, "1:15.46"}, ClockCase{65.5f, "1:5.50"},
                                         ClockCase{59.999f, "0:60.00"}, ClockCase{60.0f, "1:0.00"},
                                         ClockCase{0.0f, "0:0.00"}, ClockCase{3725.0f, "62:5.00"}));

constexpr const char* kClockScene = R"({"objects": [
    {"name": "Clock", "components": [{"type": "Timer", "timerText": "@Clock/Face/Label", "timer": "@Clock/Face"}],
     "children": [{"name": "Face", "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]}
]})";

class TimerClock : public testing::Test {
protected:
    // The scene files must be written before the harness starts, because it loads the clock scene
    // from that folder.
    void SetUp() override {
        data.Write("scenes/index.json", R"({"scenes": ["clock"]})");
        data.Write("scenes/clock.json", kClockScene);
        game = std::make_unique<GameHarness>(GameHarness::Options{.scene = "clock", .assetRoot = data.root()});
        timer = Timer::Instance();
        ASSERT_NE(timer, nullptr);
        label = game->Find("Clock/Face/Label")->GetComponent<Text>();
    }

    // Declared before game, so it is destroyed after it and the folder outlasts the engine that
    // uses it.
    TempData data;
    std::unique_ptr<GameHarness> game;
    Timer* timer = nullptr;
    Text* label = nullptr;
};

TEST_F(TimerClock, NeverStartedShowsTheTimeSinceTheAppStarted) {
    // 45 frames make a second, so 90 steps are 2 s.
    game->Step(90);
    EXPECT_EQ(label->text(), Timer::Format(2.0f));
}

TEST_F(TimerClock, LevelStartCountsFromZeroAndStopHidesIt) {
    game->Step(45);
    // One second has already passed here; the label must later show 1 s, not 2.
    timer->LevelStart();
    game->Step(45);
    EXPECT_EQ(label->text(), Timer::Format(1.0f));
    EXPECT_TRUE(game->Find("Clock/Face"));
    timer->stopTimer();
    game->Step(1);
    EXPECT_EQ(game->Find("Clock/Face"), nullptr);
    EXPECT_TRUE(timer->isFinish);
    timer->LevelStart();
    EXPECT_NE(game->Find("Clock/Face"), nullptr);
}

TEST(ScoreManager, ResetGivesANewRecordWithBothCountsZero) {
    ScoreManager::GetCurrentScoreObj().pickUpCredits = 12;
    ScoreManager::GetCurrentScoreObj().levelWinCredit = 400;
    ScoreManager::ResetScoreObj();
    EXPECT_EQ(ScoreManager::GetCurrentScoreObj().pickUpCredits, 0);
    EXPECT_EQ(ScoreManager::GetCurrentScoreObj().levelWinCredit, 0);
}

TEST(LevelManager, InitLevelPutsThePlayerAtItsStartPointWithItsFacing) {
    FlowWorld world;
    world.UseTestPlayer();
    world.LoadData();
    ASSERT_TRUE(world.StepUntilReady());
    GameObject* player = world.flow().GetPlayerObject();
    ASSERT_NE(player, nullptr);
    // Moves and turns the player away from the start, so the checks pass only if InitLevel sets
    // both position and facing.
    player->transform()->SetPositionAndRotation(Vector3(3, 1, 40), Math::Euler(0, 10, 0));
    LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    level->InitLevel();
    EXPECT_LT(Math::Distance(player->transform()->position(), FlowWorld::PlayerStart(0)), 1e-4f);
    EXPECT_NEAR(player->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace brakmoor
