// What the player is told about a death, through the shipped game: the DEFEATED banner
// with the distance (and, in a boss fight, the boss's share left) over the fade, which
// keeps its times, gone before the cover is half clear; back at the menu, a soldier with too little health to run is shown
// resting, with a hint to wait or buy health, until he has healed past his kneeling share.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/defeat_banner.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_fade.h"
#include "tests/support/temp_data.h"
#include "tests/support/whole_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace brakmoor {
namespace {

constexpr int kSecond = 45;
constexpr const char* kBanner = "Defeat/Content";
constexpr const char* kBossLine = "Defeat/Content/Band/Boss";
constexpr const char* kRestHint = "GamePlay/Content/Hud/RestHint";
constexpr const char* kRestMark = "GamePlay/Content/Hud/Health/Resting";

class DeathTold : public testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<WholeGame>(store.root() + "/prefs.db", WholeGame::DataWithTuning(data, WholeGame::kQuickLevel));
        ASSERT_TRUE(game->ReachMenu());
    }
    GameHarness& harness() { return game->game(); }
    std::string Label(std::string_view path) {
        GameObject* object = game->Ui(path);
        const Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text() : std::string();
    }
    float Cover() { return ScreenFade::screenFade ? ScreenFade::screenFade->alpha() : 0.0f; }

    // Kills him where he stands and follows the death through the fade to the menu:
    // the banner waits for the cover, says its lines over it and leaves with it.
    void DieAndWatch(bool bossFight) {
        Player* soldier = game->soldier();
        soldier->ApplyDamage(soldier->hitPoints);
        ASSERT_EQ(soldier->hitPoints, 0);
        int frames = 0;
        while (Cover() <= 0.0f && frames < 5 * kSecond) {
            EXPECT_FALSE(game->Showing(kBanner)) << "no banner before the cover starts";
            harness().Step();
            ++frames;
        }
        EXPECT_NEAR(frames, 2 * kSecond, 2) << "the fade starts two seconds after the death, as before";
        ASSERT_TRUE(game->Showing(kBanner));
        EXPECT_EQ(Label("Defeat/Content/Band/Title"), "DEFEATED");
        EXPECT_EQ(Label("Defeat/Content/Band/Distance"), Label("GamePlay/Content/Hud/DistancePill/Distance"))
            << "the distance the HUD shows";
        if (bossFight) {
            ASSERT_TRUE(game->Showing(kBossLine));
            EXPECT_EQ(Label(kBossLine), DefeatBanner::BossShareText(LocalDataManager::GetPlayerData()->bossHealth))
                << "the share his death kept";
        } else {
            EXPECT_FALSE(game->Showing(kBossLine));
        }
        frames = 0;
        while (!game->screen().IsAtMenu() && frames < 3 * kSecond) {
            harness().Step();
            ++frames;
        }
        EXPECT_NEAR(frames, kSecond, 2) << "and the menu comes back a second later, as before";
        frames = 0;
        float peak = Cover();
        while (game->Showing(kBanner) && frames < 10 * kSecond) {
            harness().Step();
            ++frames;
            peak = std::max(peak, Cover());
            const auto* group = game->Ui(kBanner) ? game->Ui(kBanner)->GetComponent<CanvasGroup>() : nullptr;
            if (group && Cover() < peak) {
                EXPECT_LE(group->alpha(), 2 * Cover() / peak - 1 + 0.03f) << "it fades out as the cover clears";
            }
        }
        EXPECT_FALSE(game->Showing(kBanner));
        EXPECT_NEAR(Cover(), peak / 2, 0.03f) << "gone when the cover is half clear, before the menu can be read";
    }

    TempData data;
    TempData store;
    std::unique_ptr<WholeGame> game;
};

TEST_F(DeathTold, ARunsDeathShowsTheBannerOverTheFadeThenTheSoldierRestsAtTheMenu) {
    ASSERT_TRUE(game->StartWhenHealed());
    ASSERT_TRUE(harness().StepUntil([&] { return game->soldier()->isActive; }, 10 * kSecond));
    harness().Step(2 * kSecond);
    EXPECT_FALSE(game->Showing(kRestHint)) << "never during a run";
    DieAndWatch(false);

    // Back at the menu with no health: resting, on the bar and in a hint.
    harness().Step(kSecond / 2);
    Player* soldier = game->soldier();
    ASSERT_LT(static_cast<float>(soldier->hitPoints) / static_cast<float>(soldier->maxHP), 0.33f);
    EXPECT_TRUE(game->Showing(kRestMark));
    EXPECT_TRUE(game->Showing(kRestHint));
    EXPECT_NE(Label("GamePlay/Content/Hud/RestHint/Text").find("OR BUY HEALTH"), std::string::npos);
    // Healed past the share at which he stands up again, the HUD stops saying so.
    ASSERT_TRUE(harness().StepUntil([&] { return !game->Showing(kRestHint); }, 120 * kSecond));
    EXPECT_GE(static_cast<float>(soldier->hitPoints) / static_cast<float>(soldier->maxHP), 0.33f);
    EXPECT_FALSE(game->Showing(kRestMark));
}

TEST_F(DeathTold, StartingWhileHeRestsTakesTheHintAway) {
    Player* soldier = game->soldier();
    harness().Step(kSecond);
    soldier->hitPoints = soldier->maxHP / 10;
    harness().Step(2);
    ASSERT_TRUE(game->Showing(kRestHint));
    ASSERT_TRUE(game->TapUi(WholeGame::kStart));
    harness().Step(2);
    EXPECT_FALSE(game->Showing(kRestHint));
    EXPECT_FALSE(game->Showing(kRestMark));
}

TEST_F(DeathTold, ADeathInABossFightAlsoGivesTheBossesShareLeft) {
    ASSERT_TRUE(game->StartWhenHealed());
    ASSERT_TRUE(harness().StepUntil([] { return GlobalClass::isBossFight; }, 240 * kSecond));
    harness().Step(2 * kSecond);
    DieAndWatch(true);
}

TEST(DefeatBannerText, AStandingBossNeverReadsNothingLeft) {
    EXPECT_EQ(DefeatBanner::BossShareText(0.42f), "BOSS 42% LEFT");
    EXPECT_EQ(DefeatBanner::BossShareText(1.0f), "BOSS 100% LEFT");
    EXPECT_EQ(DefeatBanner::BossShareText(0.001f), "BOSS 1% LEFT");
}

}  // namespace
}  // namespace brakmoor
