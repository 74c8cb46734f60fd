/*
 * Builds a scaled Bullet shape inside the slot's own storage and records the same dimensions in a
 * Primitive, so both descriptions agree in size. Build destroys the previous shape before
 * constructing the next, so a pointer it returned earlier must not be used afterwards.
 */
#include "engine/physics/backend/shape_slot.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace brakmoor::physics_detail {
namespace {
// Degenerate scales (a coin growing from zero) keep a sliver of a shape.
constexpr float kMinimumSize = 1e-4f;
// Upper limit for the margin: a smallest half extent of 0.02 gets 0.01 instead.
constexpr float kBoxMargin = 0.04f;
}  // namespace

void ShapeSlot::Destroy() {
    if (!shape_) return;
    // Placement new made the shape, so its destructor is called directly and no memory is freed.
    // Clearing the pointer makes a repeated call do nothing.
    shape_->~btConvexShape();
    shape_ = nullptr;
}

btConvexShape* ShapeSlot::Build(const ColliderShape& shape, const Vector3& scale) {
    // Mirroring scales give the same size as positive ones.
    const Vector3 s = glm::abs(scale);
    Destroy();
    // Starting from defaults keeps dimensions of the previous shape type from lingering.
    local_ = Primitive{};
    local_.type = shape.type;
    switch (shape.type) {
        case ColliderShapeType::Box: {
            const Vector3 half = glm::max(glm::abs(shape.size) * s * 0.5f, Vector3(kMinimumSize));
            auto* box = new (&storage_.box) btBoxShape(btVector3(half.x, half.y, half.z));
            // The margin sits inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
            local_.halfExtents = half;
            shape_ = box;
            break;
        }
        case ColliderShapeType::Sphere: {
            // A sphere can't stretch, so the largest scale component wins.
            const float radius = std::max(std::fabs(shape.radius) * std::max({s.x, s.y, s.z}), kMinimumSize);
            shape_ = new (&storage_.sphere) btSphereShape(radius);
            local_.radius = radius;
            break;
        }
        case ColliderShapeType::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            const float radius = std::max(std::fabs(shape.radius) * std::max(s[u], s[v]), kMinimumSize);
            const float height = std::fabs(shape.height) * s[axis];
            // The height includes both caps: height 2 with radius 0.5 leaves a segment of 1. A
            // height below the diameter leaves 0, which is a sphere.
            const float segment = std::max(height - 2.0f * radius, 0.0f);
            if (axis == 0) {
                shape_ = new (&storage_.capsuleX) btCapsuleShapeX(radius, segment);
            } else if (axis == 1) {
                // Bullet's capsule takes the distance between cap centres, hence segment and not
                // height.
                shape_ = new (&storage_.capsuleY) btCapsuleShape(radius, segment);
            } else {
                shape_ = new (&storage_.capsuleZ) btCapsuleShapeZ(radius, segment);
            }
            local_.radius = radius;
            local_.halfSegment = segment * 0.5f;
            local_.axis = axis;
            break;
        }
    }
    return shape_;
}

float ShapeSlot::smallestHalfExtent() const {
    switch (local_.type) {
        case ColliderShapeType::Box:
            return std::min({local_.halfExtents.x, local_.halfExtents.y, local_.halfExtents.z});
        case ColliderShapeType::Sphere:
        case ColliderShapeType::Capsule:
            // A capsule is never thinner than its radius, since its half length only adds to it.
            return local_.radius;
    }
    return local_.radius;
}

}  // namespace brakmoor::physics_detail
