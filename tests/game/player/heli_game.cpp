/*
 * Loads the start-up scene on an in-memory store, waits until the first level and its gameplay
 * screen accept input, then lets a test start a run and find UI points. The constructor reports a
 * failed start only through ready_, so a test has to check ready() before it uses the helicopter,
 * the view or the soldier, which are dereferenced unchecked.
 */
#include "tests/game/player/heli_game.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/game_play_manager.h"
#include "game/core/main_director.h"
#include "game/player/camera_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/game_play_screen.h"
#include "tests/support/input_driver.h"
#include "tests/support/preloader_skip.h"

#include <gtest/gtest.h>


namespace brakmoor {

HeliGame::HeliGame() : game_({.scene = "startup"}) {
    store_.OpenInMemory();
    if (LocalDataManager* data = LocalDataManager::Instance()) data->UseStore(store_);
    SkipPreloader();
    game_.Step(1);
    MainDirector* director = MainDirector::Instance();
    GamePlayManager* flow = GamePlayManager::Instance();
    if (!director || !flow) return;
    director->LoadData();
    GamePlayScreen* screen = GamePlayScreen::Instance();
    // A null screen short-circuits to false, so the lambda never dereferences it; 200 steps
    // without both conditions also leave ready_ false.
    ready_ = screen && game_.StepUntil([&] { return flow->IsLevelReady() && screen->isUpdateInput; }, 200);
    heli_ = HelicopterController::Instance();
    ready_ = ready_ && heli_ && CameraManager::MainCamera() && flow->GetPlayerObject();
}

const Camera& HeliGame::view() const { return *CameraManager::MainCamera(); }

Transform& HeliGame::soldier() const { return *GamePlayManager::Instance()->GetPlayerObject()->transform(); }

bool HeliGame::StartRun() {
    if (!TapObject(game_, kStart)) return false;
    const CameraManager* camera = CameraManager::Instance();
    return game_.StepUntil([&] { return heli_->isFollowEnabled && camera->isRiding(); }, 300);
}

Vector2 HeliGame::PointOf(std::string_view path) {
    Vector2 point(-1.0f);
    // A failed lookup marks the test failed but does not stop it.
    EXPECT_TRUE(ScreenPoint(game_, path, point)) << "no UI element on screen at " << path;
    return point;
}

}  // namespace brakmoor
