// The shipped game from scene 0 with a fresh store: progress loads, the saved world's
// scene replaces the start-up scene, the soldier is made once and stands at that
// world's start point on a freshly laid track, and Start sends him running.

#include "engine/core/scene_manager.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_locomotion.h"
#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/platform/store/prefs.h"
#include "game/core/game_play_manager.h"
#include "game/core/settings/global_class.h"
#include "game/core/level_manager.h"
#include "game/core/main_director.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/track/segments/platform.h"
#include "game/track/pools/platform_pool.h"
#include "game/track/segments/platform_spawner.h"
#include "tests/support/game_harness.h"
#include "tests/support/preloader_skip.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

class GameStartTest : public testing::Test {
protected:
    void SetUp() override {
        store.OpenInMemory();
        ASSERT_NE(LocalDataManager::Instance(), nullptr);
        LocalDataManager::Instance()->UseStore(store);
        SkipPreloader();
        game.Step(1);
    }

    void LoadWorld() {
        ASSERT_NE(MainDirector::Instance(), nullptr);
        MainDirector::Instance()->LoadData();
        flow = GamePlayManager::Instance();
        ASSERT_NE(flow, nullptr);
        ASSERT_TRUE(game.StepUntil([&] { return flow->IsLevelReady(); }, 60));
    }

    Prefs store;
    GameHarness game{{.scene = "startup"}};
    GamePlayManager* flow = nullptr;
};

TEST_F(GameStartTest, TheSavedWorldReplacesTheStartUpSceneWithTheSoldierAtItsStart) {
    LoadWorld();
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "world_1");
    EXPECT_EQ(game.log().Count("OnSceneLoaded: world_1"), 1);
    Player* soldier = flow->GetPlayer();
    ASSERT_NE(soldier, nullptr);
    const LevelManager* level = LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->playerStartPos);
    EXPECT_LT(Math::Distance(soldier->transform()->position(), level->playerStartPos->position()), 1e-3f);
    const PlatformSpawner* track = PlatformSpawner::Instance();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->ActivePlatforms().size(), static_cast<size_t>(track->startPlatformCount));
    EXPECT_EQ(soldier->state, PlayerState::MenuIdle);
    // The running speed is the tuning table's, not the template's.
    ASSERT_NE(soldier->locomotion(), nullptr);
    EXPECT_FLOAT_EQ(soldier->locomotion()->speed, 7.0f);
}

TEST_F(GameStartTest, StartSendsTheSoldierDownTheTrack) {
    LoadWorld();
    Player* soldier = flow->GetPlayer();
    ASSERT_NE(soldier, nullptr);
    game.Step(5);
    const float startZ = soldier->transform()->position().z;
    flow->StartGameplay();
    // He turns from facing the camera to the track, then runs.
    ASSERT_TRUE(game.StepUntil([&] { return soldier->state == PlayerState::Running; }, 300));
    game.Step(45);
    EXPECT_GT(soldier->transform()->position().z, startZ + 5.0f);
}

TEST_F(GameStartTest, ADeathResetsTheLevelToItsMenuAndASecondStartRuns) {
    LoadWorld();
    Player* soldier = flow->GetPlayer();
    ASSERT_NE(soldier, nullptr);
    const Vector3 start = LevelManager::Instance()->playerStartPos->position();
    flow->StartGameplay();
    ASSERT_TRUE(game.StepUntil([&] { return soldier->state == PlayerState::Running; }, 300));
    game.Step(45);
    flow->BeginBossFight();
    soldier->ApplyDamage(soldier->maxHP * 10);
    EXPECT_TRUE(GlobalClass::isBossFight);
    // 2 s to the fade, 1 s more to the reset; the flag stays up until then.
    game.Step(130);
    EXPECT_TRUE(GlobalClass::isBossFight);
    EXPECT_FALSE(flow->IsInvoking("OnFadeOut"));
    game.Step(10);
    EXPECT_FALSE(GlobalClass::isBossFight);
    EXPECT_TRUE(flow->IsInvoking("OnFadeOut"));
    EXPECT_LT(Math::Distance(soldier->transform()->position(), start), 1e-3f);
    EXPECT_EQ(soldier->state, PlayerState::MenuIdle);
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "world_1");

    flow->StartGameplay();
    ASSERT_TRUE(game.StepUntil([&] { return soldier->state == PlayerState::Running; }, 300));
    game.Step(45);
    EXPECT_GT(soldier->transform()->position().z, start.z + 2.0f);
}

}  // namespace
}  // namespace brakmoor
