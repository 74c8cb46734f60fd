#pragma once
// The support helicopter. It waits on the start pad in the menu; when a run starts it
// climbs to its flying height, then follows the soldier from behind and to the side,
// keeps turning towards a point just ahead of him and carries the camera mount. While
// the player holds a finger on the screen (not on the UI), its gun turns to what shows
// under the finger and fires at the gun's rate; with the aim assist on and no finger
// held, it aims and fires at the game's aim target by itself (the nearest live opponent
// ahead, the boss's head in a boss fight). Gun model and damage follow the level.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "game/player/helicopter_gun.h"

#include <memory>

#include <array>
#include <vector>

namespace brakmoor {

class AimFinder;
class Renderer;

class HelicopterController : public Component {
    BRAKMOOR_REFLECT(HelicopterController)
public:
    static constexpr float flyHeight = 4.072834f;
    static constexpr float kClimbPerFrame = 0.1f;
    static constexpr float kTurnRate = 5.0f;        // slerp factor per second
    static constexpr float kFollowSmoothTime = 0.125f;
    static constexpr float kRotorDegreesPerFrame = 100.0f;
    static constexpr float kAimDistance = 2147483648.0f;
    static constexpr float kArrivedSqr = 0.2f;
    static inline const Vector3 kRunLookAtOffset{0, 1, 5};
    static inline const Vector3 kRunFollowOffset{5.5f, 5, -10};

    bool isLookAtEnabled = false;
    bool isFollowEnabled = false;
    float smoothTurnCamSpeed = 500.0f;
    Ref<Transform> camPos;
    Ref<Transform> mainRotor;
    LayerMask shootLayer;
    std::vector<Ref<HelicopterGun>> heliGunArray;  // index = the gun's currGunID
    Ref<Transform> gunTransform;

    HelicopterController();
    ~HelicopterController() override;

    void Awake() override;
    void LateUpdate() override;

    static HelicopterController* Instance();

    void MoveToTrans(Transform* _trans, bool isFast, bool setParent);
    void OnStartGame(Transform* playerTrans);
    void OnAttackUpgrade();
    void OnPlayerDead();
    void Reset();

    HelicopterGun* currentGun() const { return currGun.Get(); }
    bool isRising() const { return rising; }
    const RaycastHit& lastAimHit() const { return hit; }

private:
    void SetGun(int id);
    void OnMoveComplete(const Transform& _trans);
    void SetRotorShadowMode(bool flying);
    // screenPoint: window pixels, origin bottom-left.
    // Turns the gun along the screen point; with fire, shoots at the gun's rate.
    void Aim(Vector2 screenPoint, bool fire);
    bool PointerIsAiming() const;
    Routine LerpMoveToPos(Ref<Transform> _trans);
    Routine RiseToFlyHeight();

    static Ref<HelicopterController> _instance;
    std::vector<Ref<Renderer>> mainRotorRenderer;  // the rotor's blades
    Ref<Transform> lookAtTrans;
    Vector3 lookAtOffset{0.0f};
    Ref<Transform> followTrans;
    Vector3 followOffset{0.0f};
    Vector3 refVelocity{0.0f};
    Ref<Transform> thisTrans;
    Ref<Transform> initParent;
    float nextFire = 0.0f;
    Ref<HelicopterGun> currGun;
    // The aim follows the curved world: a polyline through what shows under the finger.
    std::array<Vector3, 40> shootRay{};
    RaycastHit hit;
    RoutineHandle riseRoutine;
    bool rising = false;
    RoutineHandle cameraFlight;
    std::unique_ptr<AimFinder> assist;
};

BRAKMOOR_COMPONENT(HelicopterController, BRAKMOOR_FIELD(isLookAtEnabled), BRAKMOOR_FIELD(isFollowEnabled),
                   BRAKMOOR_FIELD(smoothTurnCamSpeed), BRAKMOOR_FIELD(camPos), BRAKMOOR_FIELD(mainRotor),
                   BRAKMOOR_FIELD(shootLayer), BRAKMOOR_FIELD(heliGunArray), BRAKMOOR_FIELD(gunTransform),
                   BRAKMOOR_METHOD(OnAttackUpgrade), BRAKMOOR_METHOD(OnPlayerDead), BRAKMOOR_METHOD(Reset));

}  // namespace brakmoor
