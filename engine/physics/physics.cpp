/*
 * Forwards static scene queries and world-wide settings to the backend owned by the current
 * engine's physics world. The single-result casts pass a hit to fill and no list, while the "all"
 * casts pass a list and no hit. Setters that change gravity or layer pairs edit the settings first
 * and then apply them. The path query is the one with logic of its own, as it chains several ray
 * casts.
 */
#include "engine/physics/physics.h"

#include "engine/physics/backend/physics_backend.h"
#include "engine/physics/physics_world.h"

namespace brakmoor {
namespace {
// Looked up on each call rather than kept, so it follows the current engine. Even a plain getter
// such as gravity() can therefore create the world and load its settings.
PhysicsBackend& Backend() { return PhysicsWorld::Instance().backend(); }
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggerInteraction triggers) {
    return Backend().Raycast(origin, direction, maxDistance, mask, triggers, &hit, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return Backend().Raycast(ray.origin, ray.direction, maxDistance, mask, triggers, &hit, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    // The caller wants only yes or no, so the hit details land in a local and are dropped.
    return Backend().Raycast(origin, direction, maxDistance, mask, triggers, &hit, nullptr);
}

bool Physics::RaycastAlong(std::span<const Vector3> path, RaycastHit& hit, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    // Length of the chords already passed without a hit. For points (0,0,0), (3,0,0), (3,0,4) and
    // a hit 1 unit into the second chord, the reported distance is 1 + 3 = 4.
    float before = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) {
        const Vector3 chord = path[i] - path[i - 1];
        const float length = Math::Magnitude(chord);
        // Repeated points give a zero chord, and dividing by its length would make an invalid
        // direction.
        if (length <= 0.0f) continue;
        if (Backend().Raycast(path[i - 1], chord / length, length, mask, triggers, &hit, nullptr)) {
            hit.distance += before;
            return true;
        }
        before += length;
    }
    return false;
}

int Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, LayerMask mask,
                        QueryTriggerInteraction triggers) {
    Backend().Raycast(ray.origin, ray.direction, maxDistance, mask, triggers, nullptr, &out);
    // Counts the whole list, so the result is right only while out holds nothing but this query's
    // hits.
    return static_cast<int>(out.size());
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return Backend().SphereCast(origin, radius, direction, maxDistance, mask, triggers, &hit, nullptr);
}

bool Physics::SphereSweep(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                          float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    // The trailing true is the one difference from SphereCast.
    return Backend().SphereCast(origin, radius, direction, maxDistance, mask, triggers, &hit, nullptr, true);
}

int Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction, std::vector<RaycastHit>& out,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Backend().SphereCast(origin, radius, direction, maxDistance, mask, triggers, nullptr, &out);
    return static_cast<int>(out.size());
}

int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    return Backend().OverlapSphere(center, radius, mask, triggers, out);
}

Vector3 Physics::gravity() { return Backend().settings().gravity; }

void Physics::SetGravity(const Vector3& gravity) {
    Backend().settings().gravity = gravity;
    Backend().ApplySettings();
}

bool Physics::queriesHitTriggers() { return Backend().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) { Backend().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Backend().settings().IgnoreLayerCollision(layerA, layerB, ignore);
    Backend().ApplySettings();
}

// Collides() is false for layers outside 0 to 31, so a pair such as (32, 0) reads as ignored.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return !Backend().settings().Collides(layerA, layerB); }

LayerMask Physics::CollisionMask(int layer) { return Backend().settings().CollisionMask(layer); }

}  // namespace brakmoor
