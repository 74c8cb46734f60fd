#pragma once
// A capsule around the collider's centre along one local axis (direction 0 x, 1 y, 2 z);
// height is end to end, caps included. Height and centre may change at run time (a
// character's slide) without rebuilding anything on the heap.

#include "engine/physics/collider.h"

namespace brakmoor {

class CapsuleCollider final : public Collider {
    BRAKMOOR_REFLECT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ColliderShape shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

BRAKMOOR_COMPONENT(CapsuleCollider, BRAKMOOR_BASE(Collider), BRAKMOOR_FIELD_AS(radius, radius_),
                   BRAKMOOR_FIELD_AS(height, height_),
                   BRAKMOOR_FIELD_AS(direction, direction_));

}  // namespace brakmoor
