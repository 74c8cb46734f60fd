#pragma once
// Storage for one collider's Bullet shape, rebuilt in place when its size or scale
// changes (a growing coin, a sliding character) so nothing touches the heap.

#include "engine/physics/backend/primitive_geometry.h"
#include "engine/physics/collider.h"

#include <btBulletCollisionCommon.h>

namespace brakmoor::physics_detail {

class ShapeSlot {
public:
    ShapeSlot() {}
    ~ShapeSlot() { Destroy(); }
    ShapeSlot(const ShapeSlot&) = delete;
    ShapeSlot& operator=(const ShapeSlot&) = delete;

    // The shape of the description under the given scale, replacing any earlier one.
    // The pointer stays the same for a description of the same type and axis.
    btConvexShape* Build(const ColliderShape& shape, const Vector3& scale);
    btConvexShape* get() const { return shape_; }
    // Scaled local dimensions: the primitive at the origin without rotation.
    const Primitive& local() const { return local_; }
    // Half size of the shape's local box, for swept-sphere settings.
    float smallestHalfExtent() const;

private:
    void Destroy();

    union Storage {
        Storage() {}
        ~Storage() {}
        btBoxShape box;
        btSphereShape sphere;
        btCapsuleShapeX capsuleX;
        btCapsuleShape capsuleY;
        btCapsuleShapeZ capsuleZ;
    };
    Storage storage_;
    btConvexShape* shape_ = nullptr;
    Primitive local_;
};

}  // namespace brakmoor::physics_detail
