/*
 * Moves a kinematic capsule by its own sweeps once per physics step. Callers set a direction and
 * ask for jumps or slides between steps; these change state and the capsule, and FixedUpdate turns
 * them into a new position. It ends an expired slide, pushes out of overlaps, applies gravity,
 * lifts by the step height, moves sideways, then probes down for ground. That probe sets the
 * grounded flag on which the next jump, gravity and ground snapping depend. State changes go on to
 * the animation sink.
 */
#include "engine/physics/character_locomotion.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/backend/physics_backend.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/locomotion_animation_sink.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

namespace {
// Each pass settles against one surface, so a corner needs several; motion left after the last
// pass is dropped.
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 3;
}  // namespace

void CharacterLocomotion::Awake() {
    CapsuleCollider* capsule = gameObject()->GetComponent<CapsuleCollider>();
    if (!capsule) capsule = gameObject()->AddComponent<CapsuleCollider>();
    capsule_ = capsule;
    Rigidbody* body = gameObject()->GetComponent<Rigidbody>();
    if (!body) body = gameObject()->AddComponent<Rigidbody>();
    // Kinematic and without gravity, because FixedUpdate integrates the fall itself.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    savedHeight_ = capsule->height();
    savedCenter_ = capsule->center();
    savedRadius_ = capsule->radius();
}

void CharacterLocomotion::OnDisable() {
    EndSlide();
    jumping_ = false;
    verticalSpeed_ = 0;
}

void CharacterLocomotion::SetMoveDirection(const Vector3& direction) {
    Vector3 flat(direction.x, 0.0f, direction.z);
    const float length = glm::length(flat);
    // Non-finite input stops the character, so a NaN is not carried into its position. Longer
    // vectors are cut to unit length: (3, 0, 4) becomes (0.6, 0, 0.8), while (0, 0, 0.5) stays and
    // runs at half speed.
    if (!std::isfinite(length) || length < 1e-6f) {
        moveDirection_ = Vector3(0.0f);
        return;
    }
    moveDirection_ = length > 1.0f ? flat / length : flat;
}

void CharacterLocomotion::SetForwardMotion(bool on) { SetMoveDirection(on ? Vector3(0, 0, 1) : Vector3(0.0f)); }

// Samples the facing once, so a later turn needs another call. Normalising after flattening keeps
// a pitched character at full speed.
void CharacterLocomotion::Run() { SetMoveDirection(Math::Normalized(transform()->forward() * Vector3(1, 0, 1))); }

void CharacterLocomotion::Stop() { SetMoveDirection(Vector3(0.0f)); }

bool CharacterLocomotion::Walkable(const Vector3& normal) const {
    // A unit normal's y is the cosine of the slope: a limit of 45 degrees asks for about 0.7071,
    // so y 0.8 passes. The small tolerance admits slopes right at the limit.
    return normal.y >= std::cos(slopeLimit * Math::Deg2Rad) - 1e-4f;
}

bool CharacterLocomotion::Jump() {
    if (!grounded_ || jumping_ || !isMoving() || !Walkable(groundNormal_)) return false;
    EndSlide();
    // From v squared = 2gh: gravity 25 and height 1.6 give the root of 80, about 8.94 units per
    // second. Negative settings count as zero, which keeps the root real.
    verticalSpeed_ = std::sqrt(2.0f * std::max(gravity, 0.0f) * std::max(jumpHeight, 0.0f));
    jumping_ = true;
    grounded_ = false;
    Trigger("Jump");
    Report();
    return true;
}

bool CharacterLocomotion::Slide() {
    CapsuleCollider* capsule = capsule_.Get();
    if (!capsule || sliding_ || !grounded_ || jumping_ || !isMoving() || !Walkable(groundNormal_)) return false;
    // Saved anew for each slide, since the capsule may have changed since Awake and EndSlide
    // restores these values.
    savedHeight_ = capsule->height();
    savedCenter_ = capsule->center();
    savedRadius_ = capsule->radius();
    // A capsule shorter than its width is a sphere of its radius; keep it within the
    // slide height so it still rests on the ground.
    capsule->SetRadius(std::min(savedRadius_, slideHeight * 0.5f));
    // With the defaults the radius drops to 0.25 and the height to 0.5 around y 0.25, so the
    // bottom stays at the feet.
    capsule->SetHeight(slideHeight);
    capsule->SetCenter(slideCenter);
    sliding_ = true;
    slideTimer_ = slideDuration;
    Trigger("Sliding");
    Report();
    return true;
}

void CharacterLocomotion::EndSlide() {
    // Jump and OnDisable call this whether or not a slide is running; without the guard they would
    // overwrite the capsule with old saved dimensions.
    if (!sliding_) return;
    sliding_ = false;
    if (CapsuleCollider* capsule = capsule_.Get()) {
        capsule->SetRadius(savedRadius_);
        capsule->SetHeight(savedHeight_);
        capsule->SetCenter(savedCenter_);
    }
}

// Sweeps skinWidth further than asked and stops that far short of a hit: for amount 0.3 and skin
// 0.02, a hit at 0.2 gives 0.18. Returns the unsigned distance covered, from which FixedUpdate
// undoes a lift or notices a ceiling.
float CharacterLocomotion::MoveVertical(Vector3& position, float amount) const {
    if (std::fabs(amount) < 1e-7f) return 0.0f;
    PhysicsBackend& backend = PhysicsWorld::Instance().backend();
    const Vector3 direction(0.0f, amount > 0 ? 1.0f : -1.0f, 0.0f);
    const float length = std::fabs(amount);
    physics_detail::SweepHit hit;
    float moved = length;
    if (backend.SweepCapsule(*capsule_, position, transform()->rotation(), direction * (length + skinWidth), hit)) {
        moved = std::clamp(hit.distance - skinWidth, 0.0f, length);
    }
    position += direction * moved;
    return moved;
}

// Advances to the first obstacle, then spends the rest of the motion along its surface, and
// repeats. Works on a copy of the position and leaves the transform alone.
Vector3 CharacterLocomotion::SlideMove(const Vector3& from, const Vector3& delta) const {
    PhysicsBackend& backend = PhysicsWorld::Instance().backend();
    const Quaternion rotation = transform()->rotation();
    Vector3 position = from;
    Vector3 remaining = delta;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-6f) break;
        const Vector3 direction = remaining / length;
        physics_detail::SweepHit hit;
        if (!backend.SweepCapsule(*capsule_, position, rotation, direction * (length + skinWidth), hit)) {
            position += remaining;
            break;
        }
        const float travel = std::clamp(hit.distance - skinWidth, 0.0f, length);
        position += direction * travel;
        remaining = direction * (length - travel);
        Vector3 normal = hit.normal;
        // Walls stop the run sideways only: the character never climbs what it cannot walk.
        if (!Walkable(normal) || !grounded_) {
            normal.y = 0.0f;
            const float flat = glm::length(normal);
            // A level floor or ceiling has no sideways part to slide along, so the move ends here.
            if (flat < 1e-5f) break;
            normal /= flat;
        }
        // Removes the part heading into the surface. On the ground, (1, 0, 0) against a walkable
        // ramp with normal (-0.6, 0.8, 0) leaves (0.64, 0.48, 0), which climbs it.
        remaining -= normal * glm::dot(remaining, normal);
    }
    return position;
}

void CharacterLocomotion::FixedUpdate() {
    CapsuleCollider* capsule = capsule_.Get();
    if (!capsule || !capsule->isActiveAndEnabled()) return;
    const float dt = Time::fixedDeltaTime();
    if (dt <= 0.0f) return;
    PhysicsBackend& backend = PhysicsWorld::Instance().backend();
    Transform& self = *transform();
    const Quaternion rotation = self.rotation();
    Vector3 position = self.position();
    const Vector3 start = position;

    if (sliding_) {
        slideTimer_ -= dt;
        if (slideTimer_ <= 0.0f) EndSlide();
    }
    // Out of anything we overlap first (a capsule grown back under a bar, a collider
    // moved into us).
    for (int i = 0; i < kDepenetrationIterations; ++i) {
        const Vector3 push = backend.Depenetration(*capsule, position, rotation);
        const float length = glm::length(push);
        // Also keeps the division by length below away from zero.
        if (length < 1e-5f) break;
        position += push + push / length * (skinWidth * 0.5f);
    }

    const float runSpeed = speed * (sliding_ ? slideSpeedMultiplier : 1.0f);
    const Vector3 horizontal = moveDirection_ * runSpeed * dt;
    if (jumping_ || !grounded_) {
        verticalSpeed_ = std::max(verticalSpeed_ - gravity * dt, -maxFallSpeed);
    } else {
        verticalSpeed_ = 0.0f;
    }

    float raised = 0.0f;
    const bool moving = glm::dot(horizontal, horizontal) > 1e-12f;
    // Lifting first lets the sideways move clear low steps. The lift actually reached is kept so
    // the downward probe can take it back.
    if (grounded_ && !jumping_ && moving) raised = MoveVertical(position, stepOffset);
    if (verticalSpeed_ > 0.0f) {
        const float up = verticalSpeed_ * dt;
        if (MoveVertical(position, up) < up - 1e-5f) verticalSpeed_ = 0.0f;  // bumped the ceiling
    }

    position = SlideMove(position, horizontal);

    // Skipped while rising, so ground still close below cannot end a jump that has just begun.
    if (verticalSpeed_ <= 0.0f) {
        const float fall = -verticalSpeed_ * dt;
        const float snap = grounded_ && !jumping_ ? stepOffset : 0.0f;
        // Running on level ground with a step offset of 0.3 gives 0.3 + 0 + 0.3 = 0.6: the first
        // part undoes the lift, the last follows steps and slopes downward.
        const float probe = raised + fall + snap;
        physics_detail::SweepHit hit;
        // The probe is zero right after a ceiling bump; no ground is then looked for and the
        // character stays airborne.
        const bool found = probe > 0.0f &&
                           backend.SweepCapsule(*capsule, position, rotation, Vector3(0, -(probe + skinWidth), 0), hit);
        if (found && Walkable(hit.normal)) {
            position.y -= std::clamp(hit.distance - skinWidth, 0.0f, probe);
            grounded_ = true;
            jumping_ = false;
            verticalSpeed_ = 0.0f;
            groundNormal_ = hit.normal;
        } else if (found) {
            // Steep ground: rest on it but keep falling.
            position.y -= std::clamp(hit.distance - skinWidth, 0.0f, probe);
            grounded_ = false;
        } else {
            // Nothing within reach: the snap distance is left out, so walking off a ledge starts a
            // fall from the current height.
            position.y -= raised + fall;
            grounded_ = false;
        }
    } else {
        grounded_ = false;
    }

    self.SetPosition(position);
    const Vector3 moved = position - start;
    // Based on the distance really covered, so pushing against a wall reports little speed
    // whatever was asked for.
    measuredSpeed_ = std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt;
    Report();
}

void CharacterLocomotion::SetAnimationSink(Component* sink) { sink_ = sink; }

void CharacterLocomotion::Report() {
    LocomotionState state;
    state.grounded = grounded_;
    state.jumping = jumping_;
    state.sliding = sliding_;
    state.moving = isMoving();
    state.speed = measuredSpeed_;
    state.verticalSpeed = verticalSpeed_;
    state.moveDirection = moveDirection_;
    if (state == reported_) return;
    // Stored before the call, so a sink that reads state() sees the new values. Stored without a
    // sink too, so one attached later hears only the next change.
    reported_ = state;
    if (auto* sink = dynamic_cast<LocomotionAnimationSink*>(sink_.Get())) sink->OnLocomotionChanged(state);
}

void CharacterLocomotion::Trigger(const char* name) {
    // An unset sink, or a component without the interface, makes the cast null and the trigger is
    // dropped rather than queued.
    if (auto* sink = dynamic_cast<LocomotionAnimationSink*>(sink_.Get())) sink->OnLocomotionTrigger(name);
}

}  // namespace brakmoor
