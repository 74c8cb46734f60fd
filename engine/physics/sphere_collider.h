#pragma once
// A sphere around the collider's centre; the largest axis of the transform's scale
// scales its radius.

#include "engine/physics/collider.h"

namespace brakmoor {

class SphereCollider final : public Collider {
    BRAKMOOR_REFLECT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
};

BRAKMOOR_COMPONENT(SphereCollider, BRAKMOOR_BASE(Collider), BRAKMOOR_FIELD_AS(radius, radius_));

}  // namespace brakmoor
