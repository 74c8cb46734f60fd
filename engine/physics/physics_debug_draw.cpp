/*
 * Forwards the debug-line flag and line collection to the physics backend. Reading or collecting
 * without a world does nothing, while setting the flag creates the world, since the backend stores
 * it.
 */
#include "engine/physics/physics_debug_draw.h"

#include "engine/physics/backend/physics_backend.h"
#include "engine/physics/physics_world.h"

namespace brakmoor {

bool PhysicsDebugDraw::enabled() {
    PhysicsWorld* world = PhysicsWorld::TryInstance();
    return world && world->backend().debugDraw;
}

void PhysicsDebugDraw::SetEnabled(bool enabled) { PhysicsWorld::Instance().backend().debugDraw = enabled; }

void PhysicsDebugDraw::CollectLines(std::vector<DebugLine>& out) {
    if (PhysicsWorld* world = PhysicsWorld::TryInstance()) world->backend().CollectDebugLines(out);
}

}  // namespace brakmoor
