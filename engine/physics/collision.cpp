/*
 * Gathers one collision's data: Reset starts a new record, then AddContact appends points.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"

namespace brakmoor {

GameObject* Collision::gameObject() const { return collider_ ? collider_->gameObject() : nullptr; }

Transform* Collision::transform() const { return collider_ ? collider_->transform() : nullptr; }

void Collision::Reset(Collider* other, Rigidbody* otherBody, const Vector3& relativeVelocity) {
    collider_ = other;
    rigidbody_ = otherBody;
    relativeVelocity_ = relativeVelocity;
    // Old points stay in the array, but contacts() spans only the counted ones.
    contactCount_ = 0;
}

void Collision::AddContact(const ContactPoint& contact) {
    // Keeps the first four contacts and drops later ones.
    if (contactCount_ >= kMaxContacts) return;
    contacts_[static_cast<size_t>(contactCount_++)] = contact;
}

}  // namespace brakmoor
