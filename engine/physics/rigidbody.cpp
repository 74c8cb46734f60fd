/*
 * Keeps a body's settings and passes changes on to the physics backend. Setters store a value and
 * then call Changed, which does nothing without a world. A velocity is written to the Bullet body
 * while LiveBody finds one, otherwise to a pending field. Forces act on the Bullet body directly
 * and are dropped when there is none. OnEnable creates the world if needed; the other calls only
 * look for it, so a body can be disabled or destroyed after the world has gone.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/transform.h"
#include "engine/physics/backend/bullet_convert.h"
#include "engine/physics/backend/physics_backend.h"
#include "engine/physics/physics_world.h"

#include <array>
#include <string_view>
#include <utility>

namespace brakmoor {

using physics_detail::ToBullet;
using physics_detail::ToEngine;

namespace {

constexpr std::array<std::pair<std::string_view, RigidbodyConstraints>, 10> kConstraintNames{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

// Adds the named flag to bits instead of replacing them, so a list builds up a union. On failure
// bits stays as it was.
bool ConstraintByName(const JsonValue& value, uint32_t& bits, LoadContext& context) {
    if (!value.isString()) {
        context.Error(value.line(), "constraints are names like \"FreezeRotation\"");
        return false;
    }
    for (const auto& [name, flag] : kConstraintNames) {
        if (name == value.string()) {
            bits |= static_cast<uint32_t>(flag);
            return true;
        }
    }
    context.Error(value.line(), "unknown constraint \"" + value.string() + "\"");
    return false;
}

PhysicsBackend* Backend() {
    PhysicsWorld* world = PhysicsWorld::TryInstance();
    return world ? &world->backend() : nullptr;
}

// Null covers both a missing world and a body for which the backend has no live Bullet body.
btRigidBody* LiveBody(const Rigidbody& body) {
    PhysicsBackend* backend = Backend();
    return backend ? backend->LiveBody(body) : nullptr;
}

}  // namespace

bool FieldTraits<RigidbodyConstraints>::Load(const JsonValue& value, RigidbodyConstraints& out, LoadContext& context) {
    uint32_t bits = 0;
    bool ok = true;
    if (value.isNumber()) {
        const auto number = value.integer();
        // Masking out FreezeAll (126) must leave nothing. 80 is 16 + 64 and passes; 1 and 128 each
        // leave a bit and are refused. The mask is 64 bits wide, so numbers beyond 32 bits fail as
        // well instead of being cut down by the cast below.
        if (!number || *number < 0 || (*number & ~static_cast<int64_t>(RigidbodyConstraints::FreezeAll))) {
            context.Error(value.line(), "constraint bits must be a sum of 2, 4, 8, 16, 32 and 64");
            return false;
        }
        bits = static_cast<uint32_t>(*number);
    } else if (value.isArray()) {
        // The call stands to the left of && so that it runs for each item and every bad name is
        // reported, not just the first.
        for (const JsonValue& item : value.items()) ok = ConstraintByName(item, bits, context) && ok;
    } else {
        ok = ConstraintByName(value, bits, context);
    }
    out = static_cast<RigidbodyConstraints>(bits);
    return ok;
}

Rigidbody::~Rigidbody() {
    // Covers a body that still holds a backend slot when it is deleted. A negative slot means
    // there is nothing to give back.
    if (slot_ < 0) return;
    if (PhysicsBackend* backend = Backend()) backend->BodyDestroyed(*this);
}

void Rigidbody::Changed() {
    if (PhysicsBackend* backend = Backend()) backend->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // NaN fails the comparison as well, so zero, negative and NaN masses all become 1e-4.
    mass_ = mass > 0.0f ? mass : 1e-4f;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag > 0.0f ? drag : 0.0f;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag > 0.0f ? drag : 0.0f;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Repeating the present value must not reach the backend as a switch, since switching to
    // dynamic starts the body at rest.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    Changed();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    PhysicsBackend* backend = Backend();
    // With a world the backend answers, even for a body out of the simulation. The pending field
    // is read directly only when there is no world.
    return backend ? backend->Velocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (btRigidBody* body = LiveBody(*this)) {
        // A kinematic body follows its transform, so the value is dropped, not kept for later.
        if (isKinematic_) return;
        body->setLinearVelocity(ToBullet(velocity));
        // Bullet does not wake a sleeping body when its velocity is set, so without this the new
        // velocity would have no effect until something else woke it.
        body->activate(true);
        return;
    }
    velocity_ = velocity;
}

Vector3 Rigidbody::angularVelocity() const {
    PhysicsBackend* backend = Backend();
    return backend ? backend->AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (btRigidBody* body = LiveBody(*this)) {
        if (isKinematic_) return;
        body->setAngularVelocity(ToBullet(velocity));
        body->activate(true);
        return;
    }
    angularVelocity_ = velocity;
}

void Rigidbody::ClearPendingVelocities() {
    velocity_ = Vector3(0.0f);
    angularVelocity_ = Vector3(0.0f);
}

Vector3 Rigidbody::position() const { return transform()->position(); }

Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(const Vector3& position) { transform()->SetPosition(position); }

void Rigidbody::MoveRotation(const Quaternion& rotation) { transform()->SetRotation(rotation); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* body = LiveBody(*this);
    if (!body || isKinematic_) return;
    const btVector3 f = ToBullet(force);
    // Bullet gathers forces and applies them over the next step, whereas impulses and velocity
    // changes take effect at once.
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels that: an
            // acceleration of 3 on a mass of 2 becomes a force of 6, which gives 3 again.
            body->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the linear factor that Bullet applies to forces and
            // impulses, so it is multiplied in here. An axis whose factor is 0 gains nothing.
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* body = LiveBody(*this);
    if (!body || isKinematic_) return;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The rotational counterpart of multiplying by mass: the world inertia tensor turns
            // the wanted angular acceleration into a torque.
            body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* body = LiveBody(*this);
    if (!body || isKinematic_) return;
    // Bullet expects the point relative to the centre of mass, in world axes. The torque is offset
    // cross force: a force of (0, 0, 10) at offset (1, 0, 0) gives (0, -10, 0).
    const btVector3 offset = ToBullet(position) - body->getCenterOfMassPosition();
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, offset);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * mass_, offset);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, offset);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse, not a direct velocity change, so that the offset also adds
            // spin. Scaling by mass makes the centre's velocity change by f, whatever the mass.
            body->applyImpulse(f * mass_, offset);
            break;
    }
    body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = LiveBody(*this);
    if (!body || isKinematic_) return;
    // Velocities and gathered forces are cleared before the state changes, so nothing left over
    // moves the body when it wakes.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = LiveBody(*this)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    PhysicsBackend* backend = Backend();
    return backend && backend->IsSleeping(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Instance().backend().BodyEnabled(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsBackend* backend = Backend()) backend->BodyDisabled(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsBackend* backend = Backend()) backend->BodyDestroyed(*this);
}

}  // namespace brakmoor
