// The main camera: the menu view, the flight to the helicopter's mount in physics
// steps, riding with it, and the small orbit and look-at components.

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/player/camera_rotator.h"
#include "tests/game/player/heli_stage.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

class MainCamera : public testing::Test {
protected:
    HeliStage stage;
    // The reference goes through pointers that are not checked here, so the camera must exist
    // before a test calls this.
    Transform& view() { return *stage.camera().transform(); }
    Transform& mount() { return *stage.heli().camPos; }
};

TEST_F(MainCamera, IsPublishedAndStandsAtTheMenuView) {
    EXPECT_EQ(CameraManager::MainCamera(), &stage.camera());
    EXPECT_EQ(CameraManager::Instance(), &stage.cameraManager());
    EXPECT_LT(Math::Distance(view().position(), stage.camStart().position()), 1e-4f);
    // Only the forward direction is compared, so a roll about the view axis would pass unnoticed.
    EXPECT_LT(glm::length(Math::Euler(13, -20, 0) * Vector3(0, 0, 1) - view().forward()), 1e-4f);
}

TEST_F(MainCamera, FliesTwentyUnitsAPhysicsSecondToTheMountThenRidesWithIt) {
    stage.heli().OnStartGame(&stage.runner());
    // Frames of 1/45 s carry 0 to 2 physics steps of 0.02 s: the flight counts steps.
    const Vector3 start = view().position();
    // Both baselines are read after the start and before the first frame, so distance and physics
    // time cover the same span.
    const float steps0 = Time::fixedTime();
    stage.game().Step(5);
    const float covered = Math::Distance(view().position(), start);
    const float physics = Time::fixedTime() - steps0;
    // One physics step covers 20 * 0.02 = 0.4 units, so 0.45 lets the flight differ from the clock
    // by a single step. Five frames last 0.11 s, which makes about 2 units in all.
    EXPECT_NEAR(covered, 20.0f * physics, 0.45f) << "within one step of the frame's";
    ASSERT_TRUE(stage.game().StepUntil([&] { return stage.cameraManager().isRiding(); }, 200));
    EXPECT_EQ(view().parent(), &mount());
    EXPECT_LT(Math::Distance(view().position(), mount().position()), 1e-4f);
    // Riding: the helicopter climbs and chases; the camera stays on the mount.
    for (int frame = 0; frame < 120; ++frame) {
        Vector3 soldier = stage.runner().position();
        // At 45 frames a second this is 6.75 units a second, 18 units over the whole loop.
        soldier.z += 0.15f;
        stage.runner().SetPosition(soldier);
        stage.game().Step(1);
        ASSERT_LT(Math::Distance(view().position(), mount().position()), 1e-3f) << frame;
        ASSERT_LT(glm::length(view().forward() - mount().forward()), 1e-3f) << frame;
    }
}

TEST_F(MainCamera, ACameraAlreadyAtTheMountAttachesAtOnce) {
    view().SetPositionAndRotation(mount().position() + Vector3(0.3f, 0, 0), mount().rotation());
    stage.heli().StartRoutine(stage.cameraManager().MoveToHeliCamPos(&mount()));
    // No frame was stepped since StartRoutine, so the routine has to attach the camera in its
    // first part, before it waits for anything. The 0.3 units of offset are less than the 0.4 one
    // step would fly.
    EXPECT_TRUE(stage.cameraManager().isRiding()) << "without waiting for a physics step";
    EXPECT_LT(Math::Distance(view().position(), mount().position()), 1e-5f);
}

TEST_F(MainCamera, ResetCamParentLeavesTheHelicopterWhereItIs) {
    ASSERT_TRUE(stage.TakeOff());
    const Vector3 at = view().position();
    stage.cameraManager().ResetCamParent();
    EXPECT_EQ(view().parent(), nullptr);
    EXPECT_FALSE(stage.cameraManager().isRiding());
    // The soldier moves away to give the helicopter something to chase: a camera still attached
    // would be carried along and miss its old place.
    stage.runner().SetPosition({0, 0, 20});
    stage.game().Step(30);
    EXPECT_LT(Math::Distance(view().position(), at), 1e-4f);
}

TEST_F(MainCamera, ChangeCamParentSitsAtTheNewParentsOrigin) {
    // No takeoff and no frame come before the checks, so the call itself must move and turn the
    // camera.
    stage.cameraManager().ChangeCamParent(&mount());
    EXPECT_LT(Math::Distance(view().position(), mount().position()), 1e-4f);
    EXPECT_LT(glm::length(view().forward() - mount().forward()), 1e-4f);
}

TEST_F(MainCamera, TheRotatorOrbitsAChildCameraAndFollowLooksAtItsTarget) {
    GameObject* pivot = GameObject::Create("Pivot");
    pivot->transform()->SetPosition({0, 0, 10});
    view().SetParent(pivot->transform(), true);
    // This is a world position, ten units behind the pivot; the rotator's offset then lifts the
    // height from 4 to 5.
    view().SetPosition({0, 4, 0});
    auto* rotator = pivot->AddComponent<CameraRotator>();
    rotator->offset = {0, 1, 0};
    rotator->target = pivot->transform();
    rotator->rotSpeed = 45;
    rotator->Rotate();
    EXPECT_NEAR(view().position().y, 5.0f, 1e-4f);
    // The orbit's first turn (a degree) comes at once.
    EXPECT_LT(glm::length(view().forward() - Math::Normalized(Vector3(0, -5, 10))), 0.03f);
    stage.game().Step(45);
    // 45 frames are one second at 45 degrees a second; the margin takes in the degree already
    // turned by Rotate.
    EXPECT_NEAR(pivot->transform()->eulerAngles().y, 45.0f, 1.5f);

    GameObject* watcher = GameObject::Create("Watcher");
    auto* follow = watcher->AddComponent<CameraFollow>();
    follow->target = &stage.runner();
    stage.runner().SetPosition({8, 0, 0});
    stage.game().Step(2);
    // The watcher was never moved from the origin, so a target at (8, 0, 0) lies straight along x.
    EXPECT_LT(glm::length(watcher->transform()->forward() - Vector3(1, 0, 0)), 1e-3f);
}

}  // namespace
}  // namespace brakmoor
