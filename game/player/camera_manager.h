#pragma once
// The main camera's two places: the level's menu view, and the helicopter's camera
// mount, to which it flies when a run starts and then rides with. It also publishes
// the main camera.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace brakmoor {

class Camera;

class CameraManager : public Component {
    BRAKMOOR_REFLECT(CameraManager)
public:
    static constexpr float kFlightSpeed = 20.0f;      // units per second of physics time
    static constexpr float kFlightTurnSpeed = 100.0f;  // degrees per second of frame time
    static constexpr float kArrivedSqr = 0.2f;

    Ref<Transform> thisTrans;

    void Awake() override;

    static CameraManager* Instance();
    // The scene's main camera: this component's when one lives, else the engine's.
    static Camera* MainCamera();

    // The menu view, back under the camera's own parent.
    void MoveToInitCamPos(Transform* _trans);
    // The flight, a routine for the caller to run: straight towards the mount each
    // physics step, then attached to it.
    Routine MoveToHeliCamPos(Ref<Transform> camPos);
    void ResetCamParent();
    void ChangeCamParent(Transform* _trans);
    void ResetCamera() { ResetCamParent(); }
    bool isRiding() const;

private:
    static Ref<CameraManager> _instance;
    static Ref<Camera> mainCamera;
    Ref<Transform> initParent;
    Ref<Transform> ridingMount;
};

BRAKMOOR_COMPONENT(CameraManager, BRAKMOOR_FIELD(thisTrans), BRAKMOOR_METHOD(ResetCamParent), BRAKMOOR_METHOD(ResetCamera));

}  // namespace brakmoor
