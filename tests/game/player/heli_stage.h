#pragma once
// A stage for the helicopter's and the camera's tests: the real engine, headless, with
// the shipped helicopter on a start pad, the main camera with its manager at a menu
// view, the shipped pools, the saved-progress manager on a store in memory, and a
// "Runner" the helicopter follows in place of the soldier (the test moves it).

#include "engine/core/game_object.h"
#include "engine/platform/store/prefs.h"
#include "engine/render/camera.h"
#include "game/player/camera_manager.h"
#include "game/player/helicopter_controller.h"
#include "tests/support/game_harness.h"

#include <string_view>

namespace brakmoor {

class ObstacleEnemy;

// A calm enemy from its template, standing at position and facing down the track, set
// up as a segment sets it up (its hit points come from the level, when a game flow is
// there to give them).
ObstacleEnemy* PlaceEnemy(std::string_view prefab, const Vector3& position);
// The middle of an enemy's hit area, where a finger on it aims.
Vector3 AimPoint(ObstacleEnemy& enemy);

class HeliStage {
public:
    static constexpr float kPadHeight = 0.35f;

    HeliStage();

    GameHarness& game() { return game_; }
    HelicopterController& heli() { return *heli_; }
    CameraManager& cameraManager() { return *cameraManager_; }
    Camera& camera() { return *camera_; }
    Transform& pad() { return *pad_; }
    Transform& camStart() { return *camStart_; }
    Transform& runner() { return *runner_; }

    // The level set-up's placing: helicopter on the pad, camera at the menu view.
    void Park();
    // Start of play with the runner as the soldier; steps until the helicopter supports
    // and the camera rides; false if either never happened.
    bool TakeOff();
    void SetPlayerLevel(int32_t beaten);
    // An enemy's hit area: a box on the "HitArea" layer.
    GameObject& AddTarget(const Vector3& position, const Vector3& size = {1, 2, 1});

private:
    Prefs store_;
    GameHarness game_;
    HelicopterController* heli_ = nullptr;
    CameraManager* cameraManager_ = nullptr;
    Camera* camera_ = nullptr;
    Transform* pad_ = nullptr;
    Transform* camStart_ = nullptr;
    Transform* runner_ = nullptr;
};

}  // namespace brakmoor
