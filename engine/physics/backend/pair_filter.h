#pragma once
// Decides in Bullet's broadphase which collider pairs are tested at all: live records
// only, never two parts of one body, only layers the matrix lets meet, triggers only
// when a body takes part, solids only when one side is dynamic.

#include "engine/physics/backend/physics_backend.h"

#include <btBulletCollisionCommon.h>

namespace brakmoor::physics_detail {

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsBackend& backend) : backend_(backend) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return backend_.ShouldPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                                   static_cast<const btCollisionObject*>(b->m_clientObject));
    }

private:
    const PhysicsBackend& backend_;
};

}  // namespace brakmoor::physics_detail
