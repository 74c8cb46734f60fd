#pragma once
// A runner's locomotion: a kinematic capsule (the CapsuleCollider on the same object)
// moved by its own sweeps each physics step. It runs along the move direction at
// `speed`, keeps to the ground (probe, step offset, slope limit), jumps to
// `jumpHeight`, slides under bars with a shorter capsule for `slideDuration` (its
// radius kept within half the slide height meanwhile), and
// never passes through solid colliders that its layer collides with. The game turns
// the transform and sets the move direction; the transform's origin is at the feet.
//
// Adds a kinematic Rigidbody and a capsule when the object has none, so trigger volumes
// without bodies (track triggers, coins) report the character.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/physics/locomotion_state.h"

namespace brakmoor {

class CapsuleCollider;

class CharacterLocomotion final : public Component {
    BRAKMOOR_REFLECT(CharacterLocomotion)
public:
    float speed = 8.0f;
    float jumpHeight = 1.6f;
    float gravity = 25.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;  // degrees
    float skinWidth = 0.02f;
    float maxFallSpeed = 40.0f;
    float slideDuration = 0.5f;
    float slideHeight = 0.5f;
    Vector3 slideCenter{0.0f, 0.25f, 0.0f};
    float slideSpeedMultiplier = 1.2f;

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // World direction to run in (its length, up to 1, scales the speed); zero stops.
    void SetMoveDirection(const Vector3& direction);
    const Vector3& moveDirection() const { return moveDirection_; }
    // On: run along world +z; off: stop.
    void SetForwardMotion(bool on);
    // Run along the current facing.
    void Run();
    void Stop();

    // Grounded on a walkable slope, moving, and not already jumping: starts a jump.
    bool Jump();
    // As Jump, and not already sliding: lowers the capsule for slideDuration.
    bool Slide();

    bool isGrounded() const { return grounded_; }
    bool isJumping() const { return jumping_; }
    bool isSliding() const { return sliding_; }
    bool isMoving() const { return glm::dot(moveDirection_, moveDirection_) > 1e-8f; }
    float currentSpeed() const { return measuredSpeed_; }
    const LocomotionState& state() const { return reported_; }
    CapsuleCollider* capsule() const { return capsule_.Get(); }

    // A component that implements LocomotionAnimationSink; it hears every change.
    void SetAnimationSink(Component* sink);

private:
    Vector3 SlideMove(const Vector3& from, const Vector3& delta) const;
    float MoveVertical(Vector3& position, float amount) const;
    bool Walkable(const Vector3& normal) const;
    void EndSlide();
    void Report();
    void Trigger(const char* name);

    Ref<CapsuleCollider> capsule_;
    Ref<Component> sink_;
    Vector3 moveDirection_{0.0f};
    Vector3 groundNormal_{0, 1, 0};
    float verticalSpeed_ = 0;
    float slideTimer_ = 0;
    float savedHeight_ = 2.0f;
    float savedRadius_ = 0.5f;
    Vector3 savedCenter_{0, 1, 0};
    float measuredSpeed_ = 0;
    bool grounded_ = false;
    bool jumping_ = false;
    bool sliding_ = false;
    LocomotionState reported_;
};

BRAKMOOR_COMPONENT(CharacterLocomotion, BRAKMOOR_FIELD(speed), BRAKMOOR_FIELD(jumpHeight), BRAKMOOR_FIELD(gravity), BRAKMOOR_FIELD(stepOffset),
                   BRAKMOOR_FIELD(slopeLimit), BRAKMOOR_FIELD(skinWidth), BRAKMOOR_FIELD(maxFallSpeed), BRAKMOOR_FIELD(slideDuration), BRAKMOOR_FIELD(slideHeight),
                   BRAKMOOR_FIELD(slideCenter), BRAKMOOR_FIELD(slideSpeedMultiplier), BRAKMOOR_METHOD(Jump), BRAKMOOR_METHOD(Slide), BRAKMOOR_METHOD(Run),
                   BRAKMOOR_METHOD(Stop), BRAKMOOR_METHOD(SetForwardMotion));

}  // namespace brakmoor
