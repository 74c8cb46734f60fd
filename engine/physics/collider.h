#pragma once
// Base of the box, sphere and capsule colliders. A collider belongs to the nearest
// enabled Rigidbody on its object or an ancestor; without one it is static and follows
// its transform. Triggers report overlaps (OnTriggerEnter/Exit) instead of colliding.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace brakmoor {

class Rigidbody;

enum class ColliderShapeType { Box, Sphere, Capsule };

// The unscaled shape in the collider's own space, around its centre.
struct ColliderShape {
    ColliderShapeType type = ColliderShapeType::Box;
    Vector3 size{1.0f};     // box edges
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, end to end
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
};

class Collider : public Component {
    BRAKMOOR_REFLECT(Collider)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    virtual ColliderShape shape() const = 0;

    // The body this collider moves with; null for a static collider.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Slot in the physics world while registered; -1 otherwise. For the physics module.
    int physicsSlot() const { return slot_; }
    void SetPhysicsSlot(int slot) { slot_ = slot; }

protected:
    // Subclasses call this when a dimension changes; the world rebuilds the shape before
    // the next step or query.
    void ShapeChanged();

private:
    Vector3 center_{0.0f};
    bool isTrigger_ = false;
    int slot_ = -1;
};

BRAKMOOR_COMPONENT(Collider, BRAKMOOR_FIELD_AS(center, center_),
                   BRAKMOOR_FIELD_AS(isTrigger, isTrigger_));

}  // namespace brakmoor
