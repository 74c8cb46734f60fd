#pragma once
// What OnCollisionEnter receives: the other collider, its own object and body, the
// contact points (normals point toward the receiver) and the relative velocity at
// impact (the receiver's velocity minus the other's, taken before the step).

#include "engine/core/math.h"

#include <array>
#include <span>

namespace brakmoor {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.0f};    // on the other collider's surface
    Vector3 normal{0.0f};   // from the other collider toward this one
    float separation = 0;   // negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    static constexpr int kMaxContacts = 4;

    Collider* collider() const { return collider_; }
    // The other collider's own object (not its body's, when the collider sits on a child).
    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const { return rigidbody_; }
    const Vector3& relativeVelocity() const { return relativeVelocity_; }
    int contactCount() const { return contactCount_; }
    const ContactPoint& GetContact(int index) const { return contacts_[static_cast<size_t>(index)]; }
    std::span<const ContactPoint> contacts() const { return {contacts_.data(), static_cast<size_t>(contactCount_)}; }

    // Filled by the physics world.
    void Reset(Collider* other, Rigidbody* otherBody, const Vector3& relativeVelocity);
    void AddContact(const ContactPoint& contact);

private:
    Collider* collider_ = nullptr;
    Rigidbody* rigidbody_ = nullptr;
    Vector3 relativeVelocity_{0.0f};
    std::array<ContactPoint, kMaxContacts> contacts_{};
    int contactCount_ = 0;
};

}  // namespace brakmoor
