// One run of the shipped game drawn offscreen: the menu, the soldier running, the death
// fade and the menu again. With BRAKMOOR_SHOTS set to a folder the frames are written
// there as run_1_menu.png ... (the README's picture comes from here).

#include "engine/core/transform.h"
#include "engine/platform/prefs.h"
#include "game/core/game_play_manager.h"
#include "game/core/main_director.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "tests/support/game_harness.h"
#include "tests/support/offscreen_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brakmoor {
namespace {

class RunLook : public testing::Test {
protected:
    void Shot(const std::string& name) {
        frame->Render();
        const Color centre = frame->Average(270, 600, 40);
        EXPECT_GT(centre.r + centre.g + centre.b, 0.05f) << name << " is black";
        if (const char* folder = std::getenv("BRAKMOOR_SHOTS"); folder && *folder) {
            EXPECT_TRUE(frame->Save(std::string(folder) + "/" + name + ".png")) << name;
        }
    }

    Prefs store;
    GameHarness game{{.scene = "startup"}};
    std::unique_ptr<OffscreenFrame> frame;
};

TEST_F(RunLook, MenuRunDeathAndMenuAgain) {
    frame = std::make_unique<OffscreenFrame>();
    ASSERT_TRUE(frame->ok()) << frame->error();
    store.OpenInMemory();
    ASSERT_NE(LocalDataManager::Instance(), nullptr);
    LocalDataManager::Instance()->UseStore(store);
    game.Step(1);
    MainDirector::Instance()->LoadData();
    GamePlayManager* flow = GamePlayManager::Instance();
    ASSERT_TRUE(game.StepUntil([&] { return flow->IsLevelReady(); }, 60));
    game.Step(45);
    Shot("run_1_menu");

    Player* soldier = flow->GetPlayer();
    ASSERT_NE(soldier, nullptr);
    flow->StartGameplay();
    ASSERT_TRUE(game.StepUntil([&] { return soldier->state == PlayerState::Running; }, 300));
    game.Step(90);
    Shot("run_2_running");

    soldier->ApplyDamage(soldier->maxHP * 10);
    game.Step(120);
    Shot("run_3_death_fade");
    game.Step(20 + 90 + 60);
    Shot("run_4_menu_again");
    EXPECT_EQ(soldier->state, PlayerState::MenuIdle);
}

}  // namespace
}  // namespace brakmoor
