/*
 * Holds the capsule's dimensions and axis, and tells the base class when a setter really changes
 * one.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace brakmoor {

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped before the comparison, so 7 means 2 and changes nothing if the axis is already 2.
    axis = std::clamp(axis, 0, 2);
    if (direction_ == axis) return;
    direction_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape shape;
    shape.type = ColliderShapeType::Capsule;
    shape.radius = radius_;
    shape.height = height_;
    // direction_ is also registered as a reflected field, so the range is enforced here too.
    shape.direction = std::clamp(direction_, 0, 2);
    return shape;
}

}  // namespace brakmoor
