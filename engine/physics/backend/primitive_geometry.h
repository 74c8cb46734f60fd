#pragma once
// Exact ray, sphere-sweep and overlap tests against the three collider primitives in
// world space. Bullet's own convex casts stop within a millimetre; these are closed
// form. Directions are unit length; distances are along them.

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace brakmoor::physics_detail {

struct Primitive {
    ColliderShapeType type = ColliderShapeType::Box;
    Vector3 center{0.0f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0.5f};  // box
    float radius = 0.5f;        // sphere, capsule
    float halfSegment = 0.5f;   // capsule: centre to the centre of a cap
    int axis = 1;               // capsule axis in local space
};

// A ray that starts inside the primitive does not hit it.
bool RaycastPrimitive(const Primitive& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
                      float& distance, Vector3& normal);
// The sphere's first touch along the sweep: distance travelled, the touching point on
// the primitive and the normal at it. A sphere that already overlaps does not hit.
bool SphereCastPrimitive(const Primitive& shape, const Vector3& origin, float radius, const Vector3& direction,
                         float maxDistance, float& distance, Vector3& point, Vector3& normal);
bool SphereOverlapsPrimitive(const Primitive& shape, const Vector3& center, float radius);
Vector3 ClosestPointOnPrimitive(const Primitive& shape, const Vector3& point);
// The capsule's segment ends in world space.
void CapsuleSegment(const Primitive& shape, Vector3& a, Vector3& b);

}  // namespace brakmoor::physics_detail
