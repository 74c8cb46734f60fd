// One game from scene 0 on a fresh store, played through taps on the real buttons:
// the preloader's 1.5 s, the data load, the world, the menu; Start; a run to the boss
// that ends in the boss fight with the boss's share saved, the fade 2 s later, the
// reset 1 s after it and the cover gone 2 s after that; back at the menu a second
// Start, a run that beats the boss: the level saved with a fresh boss before the popup,
// the popup 1 s later, Close paying once, and the run going on into the next level on
// the same track. The balance is the test's own (WholeGame::kQuickLevel). After a death
// the menu heals him by a share of his maximum each second.

#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/core/level_manager.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/number_handler.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/segments/platform_spawner.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_fade.h"
#include "tests/support/whole_game.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace brakmoor {
namespace {

constexpr int kSecond = 45;

class WholeLevel : public testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<WholeGame>(store.root() + "/prefs.db", WholeGame::DataWithTuning(data, WholeGame::kQuickLevel));
    }

    GameHarness& harness() { return game->game(); }
    GamePlayManager& flow() { return game->flow(); }
    Player& soldier() { return *game->soldier(); }
    float Cover() const { return ScreenFade::screenFade ? ScreenFade::screenFade->alpha() : -1.0f; }
    float SavedShare() { return game->store().GetFloat(game->Key(".bossHealth"), -1.0f); }
    // Frames stepped until the predicate holds; -1 if it never did.
    int FramesUntil(const std::function<bool()>& predicate, int maxFrames) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            harness().Step();
            if (predicate()) return frame;
        }
        return -1;
    }
    void StartWhenHealed() {
        ASSERT_TRUE(harness().StepUntil([&] { return soldier().hitPoints >= soldier().maxHP; }, 200 * kSecond));
        ASSERT_TRUE(game->WaitForInput(game->screen()));
        ASSERT_TRUE(game->TapUi(WholeGame::kStart));
        EXPECT_FALSE(game->Showing(WholeGame::kStartGroup));
        ASSERT_TRUE(harness().StepUntil([&] { return soldier().state == PlayerState::Running; }, 10 * kSecond));
    }
    void RunToTheBoss() {
        ASSERT_TRUE(harness().StepUntil([] { return GlobalClass::isBossFight; }, 240 * kSecond)) << "no boss fight";
        ASSERT_NE(flow().GetCurrBoss(), nullptr);
        EXPECT_EQ(soldier().state, PlayerState::BossBattle);
        EXPECT_EQ(soldier().boss().Get(), flow().GetCurrBoss());
    }

    TempData data;
    TempData store;
    std::unique_ptr<WholeGame> game;
};

TEST_F(WholeLevel, AFreshGameLosesABossFightThenWinsTheLevelAndRunsOn) {
    // The preloader waits 1.5 s before the saved progress is loaded.
    const int load = FramesUntil([&] { return harness().log().Contains("first time saving"); }, 4 * kSecond);
    EXPECT_GE(load, 67);
    EXPECT_LE(load, 70);
    ASSERT_TRUE(game->ReachMenu());
    SceneManager& scenes = harness().engine().scenes();
    EXPECT_EQ(scenes.activeSceneName(), "world_1");
    EXPECT_TRUE(game->Showing(WholeGame::kStartGroup));
    EXPECT_EQ(game->screen().levelText->text(), "LEVEL : 1");
    EXPECT_EQ(game->screen().coinsText(), "200");
    EXPECT_EQ(soldier().state, PlayerState::MenuIdle);
    const Vector3 start = LevelManager::Instance()->playerStartPos->position();

    // The first run ends in the boss fight.
    StartWhenHealed();
    RunToTheBoss();
    EnemyBoss* boss = flow().GetCurrBoss();
    EXPECT_EQ(boss->maxHP, GamePlayManager::ValueForLevel(GlobalClass::lvlBossBaseHP, 1));
    ASSERT_TRUE(harness().StepUntil([&] { return soldier().hitPoints == 0 || boss->isKilled; }, 120 * kSecond));
    ASSERT_EQ(soldier().hitPoints, 0) << "this balance loses the first boss fight";
    const float share = boss->GetBossHealthPercent();
    EXPECT_GT(share, 0.0f);
    EXPECT_LT(share, 1.0f);
    EXPECT_FLOAT_EQ(SavedShare(), share);
    EXPECT_TRUE(GlobalClass::isBossFight) << "until the reset";
    const int fade = FramesUntil([&] { return Cover() > 0.0f; }, 5 * kSecond);
    EXPECT_GE(fade, 2 * kSecond - 2);
    EXPECT_LE(fade, 2 * kSecond + 2);
    const int reset = FramesUntil([] { return !GlobalClass::isBossFight; }, 3 * kSecond);
    EXPECT_GE(reset, kSecond - 2);
    EXPECT_LE(reset, kSecond + 2);
    EXPECT_LT(Math::Distance(soldier().transform()->position(), start), 1e-3f);
    EXPECT_EQ(soldier().state, PlayerState::MenuIdle);
    EXPECT_TRUE(game->Showing(WholeGame::kStartGroup));
    // The cover is still closing; 2 s after the reset it starts to clear.
    float last = Cover();
    const int clear = FramesUntil([&] {
        const bool clearing = Cover() < last;
        last = Cover();
        return clearing;
    }, 4 * kSecond);
    EXPECT_GE(clear, 2 * kSecond - 2);
    EXPECT_LE(clear, 2 * kSecond + 2);
    ASSERT_TRUE(harness().StepUntil([&] { return Cover() < 0.01f; }, 4 * kSecond));
    EXPECT_EQ(scenes.activeSceneName(), "world_1") << "the same world, not loaded again";
    EXPECT_EQ(LocalDataManager::PlayerLevel(), 0);

    // The second run finds the boss with the share it kept and beats it.
    StartWhenHealed();
    RunToTheBoss();
    boss = flow().GetCurrBoss();
    EXPECT_EQ(boss->hitPoints, static_cast<int64_t>(static_cast<double>(boss->maxHP) * share));
    ASSERT_TRUE(harness().StepUntil([] { return LocalDataManager::PlayerLevel() == 1; }, 120 * kSecond))
        << "this balance wins the second boss fight";
    EXPECT_TRUE(boss->isKilled);
    EXPECT_EQ(game->store().GetInt(game->Key(".PlayerLevel"), -1), 1);
    EXPECT_FLOAT_EQ(SavedShare(), 1.0f);
    EXPECT_FALSE(game->Showing(WholeGame::kPopup));
    const int popup = FramesUntil([&] { return game->Showing(WholeGame::kPopup); }, 3 * kSecond);
    EXPECT_GE(popup, kSecond - 1);
    EXPECT_LE(popup, kSecond + 1);
    EXPECT_GT(flow().levelWinParticle->particleCount(), 0) << "the won level celebrates";
    EXPECT_LT(Math::Distance(flow().levelWinParticle->transform()->position(), soldier().transform()->position()), 3.0f);
    EXPECT_EQ(game->screen().levelOverLevelTxt->text(), "LEVEL 1");
    EXPECT_EQ(game->screen().levelOverCoinsTxt->text(), "+" + NumberHandler::GetString(400));
    EXPECT_EQ(game->screen().levelText->text(), "LEVEL : 2");
    EXPECT_TRUE(GlobalClass::isBossFight) << "until Close";

    const int64_t before = LocalDataManager::PlayerCredit();
    const Vector2 close = game->PointIn(WholeGame::kClose);
    ASSERT_TRUE(game->TapUi(WholeGame::kClose));
    EXPECT_EQ(LocalDataManager::PlayerCredit(), before + 400);
    EXPECT_EQ(game->store().GetString(game->Key(".PlayerCredit"), ""), std::to_string(before + 400));
    EXPECT_FALSE(game->Showing(WholeGame::kPopup));
    EXPECT_FALSE(GlobalClass::isBossFight);
    EXPECT_FALSE(flow().levelWinParticle->isEmitting()) << "the celebration ends with the popup";
    Tap(harness(), close);  // where Close was: the popup is gone and pays nothing more
    EXPECT_EQ(LocalDataManager::PlayerCredit(), before + 400);

    // The run goes on past the boss segment into level 2, on the same track.
    const float bossZ = boss->transform()->position().z;
    ASSERT_TRUE(harness().StepUntil([&] { return soldier().transform()->position().z > bossZ + 20.0f; }, 60 * kSecond));
    EXPECT_EQ(scenes.activeSceneName(), "world_1");
    EXPECT_EQ(harness().log().Count("OnSceneLoaded: "), 1);
    EXPECT_EQ(harness().log().Count("first time saving"), 1);
    EXPECT_FALSE(boss->gameObject()->activeSelf()) << "the beaten boss is back in its pool";
    EXPECT_EQ(LocalDataManager::PlayerLevel(), 1);
}

// Back in the menu after a death he regains a hundred and twentieth of his maximum each
// second (at least 1, so a soldier of 100 regains 1 a second).
TEST_F(WholeLevel, AfterADeathTheMenuHealsAHundredAndTwentiethOfTheMaximumEachSecond) {
    ASSERT_TRUE(game->ReachMenu());
    StartWhenHealed();
    soldier().maxHP = soldier().hitPoints = 1200;
    soldier().ApplyDamage(soldier().hitPoints);
    ASSERT_EQ(soldier().hitPoints, 0);
    ASSERT_TRUE(harness().StepUntil([&] { return soldier().state == PlayerState::MenuIdle; }, 4 * kSecond)) << "no reset";
    const int64_t reset = soldier().hitPoints;
    harness().Step(216);  // 4.8 s: four gains of half a second, one each second
    EXPECT_EQ(soldier().hitPoints, reset + 4 * 10);
}

}  // namespace
}  // namespace brakmoor
