/*
 * Takes the whole game from its start-up scene to a menu that accepts taps, then lets a test start
 * a run and find points to touch. The constructor does the loading and records the outcome in
 * ready_ instead of failing, so a test must check ready() first: the accessors and StartRun use
 * the helicopter, camera and soldier without null checks.
 */
#include "tests/game/player/heli_game.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_play_manager.h"
#include "game/core/main_director.h"
#include "game/player/camera_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/progress/local_data_manager.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/preloader_screen.h"
#include "tests/support/input_driver.h"

#include <gtest/gtest.h>


namespace brakmoor {

HeliGame::HeliGame() : game_({.scene = "startup"}) {
    // The store has to be open and handed over before LoadData below, so that loading works on it.
    store_.OpenInMemory();
    if (LocalDataManager* data = LocalDataManager::Instance()) data->UseStore(store_);
    // The test starts the game itself, at once; the preloader would wait 1.5 s.
    if (PreloaderScreen* preloader = PreloaderScreen::instance()) Destroy(preloader->gameObject());
    game_.Step(1);
    MainDirector* director = MainDirector::Instance();
    GamePlayManager* flow = GamePlayManager::Instance();
    // Leaving here keeps ready_ false and heli_ null.
    if (!director || !flow) return;
    director->LoadData();
    GamePlayScreen* screen = GamePlayScreen::Instance();
    ready_ = screen && game_.StepUntil([&] { return flow->IsLevelReady() && screen->isUpdateInput; }, 200);
    heli_ = HelicopterController::Instance();
    ready_ = ready_ && heli_ && CameraManager::MainCamera() && flow->GetPlayerObject();
}

const Camera& HeliGame::view() const { return *CameraManager::MainCamera(); }

Transform& HeliGame::soldier() const { return *GamePlayManager::Instance()->GetPlayerObject()->transform(); }

bool HeliGame::StartRun() {
    if (!TapObject(game_, kStart)) return false;
    const CameraManager* camera = CameraManager::Instance();
    // Both conditions are needed, as following and the camera's flight may finish at different
    // times.
    return game_.StepUntil([&] { return heli_->isFollowEnabled && camera->isRiding(); }, 300);
}

Vector2 HeliGame::PointOf(std::string_view path) {
    GameObject* object = game_.Find(path);
    RectTransform* element = object ? object->GetComponent<RectTransform>() : nullptr;
    // The failure below does not stop the test, so a missing element yields (-1, -1).
    Vector2 point(-1.0f);
    if (!element) {
        ADD_FAILURE() << "no UI element at " << path;
        return point;
    }
    UiSystem& ui = UiSystem::Instance();
    // The layout is brought up to date before the rectangle is read, or the point could come from
    // old positions.
    ui.Layout(false);
    const Rect& rect = element->rect();
    EXPECT_TRUE(ui.LocalToScreen(*element, {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}, point)) << path;
    return point;
}

}  // namespace brakmoor
