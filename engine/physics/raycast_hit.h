#pragma once
// One result of a ray or sphere query.

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace brakmoor {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;

    // The body's transform when the collider has one, else the collider's own.
    Transform* transform() const;
};

}  // namespace brakmoor
