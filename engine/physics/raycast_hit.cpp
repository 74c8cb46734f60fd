/*
 * Finds the transform a hit belongs to, giving null when neither reference yields an object any
 * more.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace brakmoor {

Transform* RaycastHit::transform() const {
    if (Rigidbody* body = rigidbody.Get()) return body->transform();
    if (Collider* hitCollider = collider.Get()) return hitCollider->transform();
    return nullptr;
}

}  // namespace brakmoor
