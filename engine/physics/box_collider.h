#pragma once
// A box of edges `size` around the collider's centre, scaled by its transform.

#include "engine/physics/collider.h"

namespace brakmoor {

class BoxCollider final : public Collider {
    BRAKMOOR_REFLECT(BoxCollider)
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);
    ColliderShape shape() const override;

private:
    Vector3 size_{1.0f};
};

BRAKMOOR_COMPONENT(BoxCollider, BRAKMOOR_BASE(Collider), BRAKMOOR_FIELD_AS(size, size_));

}  // namespace brakmoor
