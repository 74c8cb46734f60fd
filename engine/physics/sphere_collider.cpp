/*
 * Holds a sphere's radius and describes it unscaled to the collider base, which is told only of
 * real changes.
 */
#include "engine/physics/sphere_collider.h"

namespace brakmoor {

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape shape;
    shape.type = ColliderShapeType::Sphere;
    shape.radius = radius_;
    return shape;
}

}  // namespace brakmoor
