/*
 * Holds the box's edge lengths, tells the base class about real changes only, and describes the
 * unscaled box on request.
 */
#include "engine/physics/box_collider.h"

namespace brakmoor {

void BoxCollider::SetSize(const Vector3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape shape;
    shape.type = ColliderShapeType::Box;
    shape.size = size_;
    return shape;
}

}  // namespace brakmoor
