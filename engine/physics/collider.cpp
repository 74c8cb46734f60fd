/*
 * Passes a collider's life cycle and shape changes on to the physics backend, which does the
 * actual work. The slot number tells whether the collider is registered; setters and the
 * destructor do nothing in the world without one.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/backend/physics_backend.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace brakmoor {

// The derived part is already gone here, so nothing reached from this call may use shape().
Collider::~Collider() {
    if (slot_ < 0) return;
    if (PhysicsWorld* world = PhysicsWorld::TryInstance()) world->backend().ColliderDestroyed(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (slot_ < 0) return;
    if (PhysicsWorld* world = PhysicsWorld::TryInstance()) world->backend().ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (PhysicsWorld* world = PhysicsWorld::TryInstance()) return world->backend().AttachedBody(*this);
    // Without a world, search upward from the collider's own object; disabled bodies are passed
    // over, so the nearest enabled one wins.
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* body = t->gameObject()->GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) return body;
    }
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Instance().backend().ColliderEnabled(*this); }

// Uses TryInstance, unlike OnEnable, because the world may no longer exist when objects are torn
// down.
void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::TryInstance()) world->backend().ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::TryInstance()) world->backend().ColliderDestroyed(*this);
}

}  // namespace brakmoor
