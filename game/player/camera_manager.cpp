#include "game/player/camera_manager.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/core/settings/manager_instance.h"
#include "game/ui/comfort_settings.h"

namespace brakmoor {

namespace {

float SqrDistance(const Vector3& a, const Vector3& b) { return glm::dot(a - b, a - b); }

}  // namespace

Ref<CameraManager> CameraManager::_instance;
Ref<Camera> CameraManager::mainCamera;

void CameraManager::Awake() {
    _instance = this;
    thisTrans = transform();
    initParent = transform()->parent();
    mainCamera = GetComponent<Camera>();
}

CameraManager* CameraManager::Instance() { return FindManager(_instance); }

// Read when asked rather than when the helicopter is made, so the order the two are
// created in does not matter.
Camera* CameraManager::MainCamera() {
    if (CameraManager* manager = Instance()) {
        if (Camera* own = manager->GetComponent<Camera>()) return own;
    }
    return Camera::main();
}

void CameraManager::MoveToInitCamPos(Transform* _trans) {
    if (!_trans) return;
    ridingMount = nullptr;
    thisTrans->SetPositionAndRotation(_trans->position(), _trans->rotation());
    thisTrans->SetParent(initParent.Get(), true);
}

Routine CameraManager::MoveToHeliCamPos(Ref<Transform> camPos) {
    // The routine runs on the helicopter's component, so either end may go first.
    const Ref<CameraManager> self = this;
    if (!camPos) co_return;
    ridingMount = nullptr;
    // Reduced motion: a cut to the mount instead of the flight.
    if (ComfortSettings::ReducedMotion()) {
        thisTrans->SetPositionAndRotation(camPos->position(), camPos->rotation());
        thisTrans->SetParent(camPos.Get(), true);
        ridingMount = camPos;
        co_return;
    }
    // The distance tested is the one before the previous step's move, so the flight
    // ends one step after it came within reach.
    float distanceSqr = SqrDistance(thisTrans->position(), camPos->position());
    while (distanceSqr > kArrivedSqr) {
        if (!self || !camPos) co_return;
        distanceSqr = SqrDistance(thisTrans->position(), camPos->position());
        thisTrans->SetPosition(Math::MoveTowards(thisTrans->position(), camPos->position(), kFlightSpeed * Time::fixedDeltaTime()));
        thisTrans->SetRotation(Math::RotateTowards(thisTrans->rotation(), camPos->rotation(), kFlightTurnSpeed * Time::deltaTime()));
        co_await NextFixedUpdate();
    }
    if (!self || !camPos) co_return;
    thisTrans->SetPositionAndRotation(camPos->position(), camPos->rotation());
    thisTrans->SetParent(camPos.Get(), true);
    ridingMount = camPos;
}

void CameraManager::ResetCamParent() {
    ridingMount = nullptr;
    thisTrans->SetParent(initParent.Get(), true);
}

void CameraManager::ChangeCamParent(Transform* _trans) {
    ridingMount = nullptr;
    thisTrans->SetParent(_trans, true);
    thisTrans->SetLocalPosition({0, 0, 0});
    thisTrans->SetLocalEulerAngles({0, 0, 0});
}

bool CameraManager::isRiding() const { return ridingMount && thisTrans->parent() == ridingMount.Get(); }

}  // namespace brakmoor
