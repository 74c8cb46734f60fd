/*
 * Flies the helicopter and works its gun. OnStartGame sets what to follow, starts the climb and
 * the camera's flight, and picks a gun. When the climb reaches flyHeight it switches on looking
 * and following, and from then on LateUpdate turns the craft, aims, fires and moves it each frame.
 * isLookAtEnabled and isFollowEnabled gate the two halves of LateUpdate separately. Reset clears
 * both and stops the climb and the camera's flight.
 */
#include "game/player/helicopter_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/event_system.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/manager_instance.h"
#include "game/autoplay_view/aim_finder.h"
#include "game/player/camera_manager.h"
#include "game/progress/local_data_manager.h"
#include "game/track/pools/pool_manager.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/pad_aim_point.h"

#include <limits>
#include <optional>

namespace brakmoor {

Ref<HelicopterController> HelicopterController::_instance;

HelicopterController::HelicopterController() = default;
HelicopterController::~HelicopterController() = default;

void HelicopterController::Awake() {
    _instance = this;
    assist = std::make_unique<AimFinder>();
    thisTrans = transform();
    initParent = transform()->parent();
    if (Transform* rotor = mainRotor.Get()) {
        std::vector<Renderer*> blades;
        rotor->gameObject()->GetComponentsInChildren<Renderer>(blades, true);
        for (Renderer* blade : blades) mainRotorRenderer.push_back(blade);
    }
}

HelicopterController* HelicopterController::Instance() { return FindManager(_instance); }

void HelicopterController::SetRotorShadowMode(bool flying) {
    // In flight the blades blur: only their shadow is drawn.
    for (const Ref<Renderer>& blade : mainRotorRenderer) {
        if (Renderer* renderer = blade.Get()) {
            renderer->shadowCastingMode = flying ? ShadowCastingMode::ShadowsOnly : ShadowCastingMode::On;
        }
    }
}

void HelicopterController::MoveToTrans(Transform* _trans, bool isFast, bool setParent) {
    if (!_trans) return;
    SetRotorShadowMode(false);
    if (isFast) {
        OnMoveComplete(*_trans);
    } else {
        // This also ends a climb in progress, so rising must be cleared with it; otherwise the
        // next OnStartGame would take the climb as still running and never start one.
        StopAllRoutines();
        rising = false;
        StartRoutine(LerpMoveToPos(_trans));
    }
    thisTrans->SetParent(setParent ? _trans : initParent.Get(), true);
}

void HelicopterController::OnMoveComplete(const Transform& _trans) {
    thisTrans->SetPositionAndRotation(_trans.position(), _trans.rotation());
}

Routine HelicopterController::LerpMoveToPos(Ref<Transform> _trans) {
    float distanceSqr = glm::dot(thisTrans->position() - _trans->position(), thisTrans->position() - _trans->position());
    while (distanceSqr > kArrivedSqr) {
        // The target can be destroyed while the routine waits, so it is checked again at each
        // step.
        if (!_trans) co_return;
        const Vector3 offset = thisTrans->position() - _trans->position();
        // Measured before this step's move, so one more step follows after the craft has come
        // within reach.
        distanceSqr = glm::dot(offset, offset);
        thisTrans->SetPosition(Math::MoveTowards(thisTrans->position(), _trans->position(), 8.0f * Time::fixedDeltaTime()));
        thisTrans->SetRotation(Math::RotateTowards(thisTrans->rotation(), _trans->rotation(), smoothTurnCamSpeed * Time::deltaTime()));
        co_await NextFixedUpdate();
    }
    // Closes the last gap and whatever turn is left, since the loop ends on distance alone.
    if (_trans) OnMoveComplete(*_trans);
}

void HelicopterController::OnStartGame(Transform* playerTrans) {
    lookAtTrans = followTrans = playerTrans;
    lookAtOffset = kRunLookAtOffset;
    followOffset = kRunFollowOffset;
    refVelocity = Vector3(0.0f);
    SetRotorShadowMode(true);
    // A second start during the climb keeps the running routine, as two of them would both write
    // the height.
    if (!rising) {
        rising = true;
        riseRoutine = StartRoutine(RiseToFlyHeight());
    }
    // The camera's flight runs as a routine of this component, and the handle lets Reset stop it.
    if (CameraManager* camera = CameraManager::Instance()) cameraFlight = StartRoutine(camera->MoveToHeliCamPos(camPos));
    if (PoolManager* pools = PoolManager::Instance()) pools->SetHeliBulletPool(0);
    SetGun(0);
    // Gun 0 is only the starting choice: at level 4 this call changes it to gun 1 straight away.
    OnAttackUpgrade();
}

Routine HelicopterController::RiseToFlyHeight() {
    // Frame-counted, as the climb always was: faster frames climb faster.
    Vector3 p = thisTrans->localPosition();
    for (;;) {
        co_await EndOfFrame();
        // The height is read from the transform but the step is added to p, so x and z stay as
        // they were when the climb began and other moves made meanwhile are overwritten.
        if (thisTrans->localPosition().y >= flyHeight) break;
        p.y += kClimbPerFrame;
        thisTrans->SetLocalPosition(p);
    }
    rising = false;
    // LateUpdate holds the craft at followOffset's height, so following waits until the climb is
    // over.
    isLookAtEnabled = isFollowEnabled = true;
}

void HelicopterController::SetGun(int id) {
    for (const Ref<HelicopterGun>& gun : heliGunArray) {
        if (HelicopterGun* model = gun.Get()) model->gameObject()->SetActive(false);
    }
    // The models are already hidden here, so an unusable id leaves none showing while currGun
    // keeps its last value.
    if (id < 0 || id >= static_cast<int>(heliGunArray.size()) || !heliGunArray[id]) return;
    heliGunArray[id]->gameObject()->SetActive(true);
    currGun = heliGunArray[id];
}

void HelicopterController::OnAttackUpgrade() {
    const int32_t level = flow::CurrentLevel();
    // Level 5 still gives gun 1 and level 6 gun 2; from level 9 on it stays at gun 3.
    const int wanted = level <= 2 ? 0 : level <= 5 ? 1 : level <= 8 ? 2 : 3;
    // The number is compared with the model's currGunID but used as an index into heliGunArray, so
    // the array has to be in the order of those IDs.
    if (!currGun || currGun->currGunID != wanted) SetGun(wanted);
    if (HelicopterGun* gun = currGun.Get()) gun->OnAttackUpgrade();
}

// Aiming and firing sit in the same branch as looking, so they stop too, while following goes on.
void HelicopterController::OnPlayerDead() { isLookAtEnabled = false; }

void HelicopterController::Reset() {
    isLookAtEnabled = isFollowEnabled = false;
    // A reset during the climb or the camera's flight must not let them finish later:
    // the climb would switch following back on and the camera would attach again.
    if (rising) StopRoutine(riseRoutine);
    rising = false;
    if (cameraFlight) StopRoutine(cameraFlight);
    cameraFlight = {};
    // SmoothDamp carries this speed from frame to frame, and a leftover would push the craft at
    // the next start.
    refVelocity = Vector3(0.0f);
}

bool HelicopterController::PointerIsAiming() const {
    if (!Input::GetMouseButton(0)) return false;
    // A press that began on any UI element is the UI's, usable or greyed out; the
    // screen's flag covers its buttons as well.
    if (EventSystem::IsPointerTaken(Input::primaryFingerId())) return false;
    const GamePlayScreen* screen = GamePlayScreen::Instance();
    return !(screen && screen->isButtonTouchDown);
}

void HelicopterController::Aim(Vector2 screenPoint, bool fire) {
    HelicopterGun* gun = currGun.Get();
    // The barrel turns for as long as fire is held, also between shots.
    if (fire && gun && gun->isMiniGun) gun->RotateBarrel();
    if (const Camera* camera = CameraManager::MainCamera()) {
        const int count = camera->ScreenPointToPath(Vector3(screenPoint, 0.0f), kAimDistance, shootRay);
        RaycastHit found;
        // Only the first count points of shootRay belong to this path. When nothing is met, hit
        // and the gun's direction stay as they were, and the gun may still fire.
        if (Physics::RaycastAlong(std::span<const Vector3>(shootRay.data(), count), found, shootLayer)) {
            hit = found;
            if (Transform* mount = gunTransform.Get()) mount->LookAt(hit.point);
        }
    }
    if (fire && gun && Time::time() > nextFire) {
        // Counted from now, not from the last due time, so shots lost to a slow frame are not made
        // up: an interval of 0.1 and a frame of 0.25 seconds give one shot.
        nextFire = Time::time() + gun->fireInterval;
        gun->Fire();
    }
}

void HelicopterController::LateUpdate() {
    const float dt = Time::deltaTime();
    if (isLookAtEnabled && lookAtTrans) {
        const Vector3 target = lookAtTrans->position();
        // The offset's y is a world height rather than an addition to the target's, so the view
        // does not bob when the target moves up or down.
        const Vector3 point(target.x + lookAtOffset.x, lookAtOffset.y, target.z + lookAtOffset.z);
        const Vector3 toPoint = point - thisTrans->position();
        // Too close to the point there is no direction to turn to, so the rotation is kept.
        if (glm::dot(toPoint, toPoint) > 1e-8f) {
            // Each frame covers a share of the remaining angle, so the turn slows as it nears the
            // point.
            thisTrans->SetRotation(Math::Slerp(thisTrans->rotation(), Math::LookRotation(toPoint), kTurnRate * dt));
        }
        // A held finger wins, then a controller that fires; the assist aims where the bot
        // would hold; a controller's point that does not fire still turns the gun.
        const PadAimPoint* pad = PadAimPoint::Instance();
        const bool padAims = pad && pad->aiming();
        std::optional<Vector2> assisted;
        if (PointerIsAiming()) {
            Aim(Vector2(Input::mousePosition()), true);
        } else if (padAims && pad->firing()) {
            Aim(pad->point(), true);
        } else if (ComfortSettings::AimAssist() && assist && (assisted = assist->Find())) {
            Aim(*assisted, true);
        } else if (padAims) {
            Aim(pad->point(), false);
        }
    }
    if (isFollowEnabled && followTrans) {
        const Vector3 target = followTrans->position();
        const Vector3 point(target.x + followOffset.x, followOffset.y, target.z + followOffset.z);
        thisTrans->SetPosition(Math::SmoothDamp(thisTrans->position(), point, refVelocity, kFollowSmoothTime,
                                                std::numeric_limits<float>::infinity(), dt));
        // A fixed angle for each frame, whatever its length, and only while following is on.
        if (Transform* rotor = mainRotor.Get()) rotor->Rotate({0, 1, 0}, kRotorDegreesPerFrame);
    }
}

}  // namespace brakmoor
