#pragma once
// Scene queries as static functions callable from anywhere. Queries see the world as it is
// now: colliders moved by their transforms since the last step are brought up to date
// first. Very long rays (2^31 units from a screen point) are clipped to the world's
// bounds. Results are exact for boxes, spheres and capsules.
//
// A ray or sphere that starts inside a collider does not hit it, except in SphereCastAll
// and OverlapSphere, which report such colliders (SphereCastAll with distance 0, point
// zero and the normal against the sweep).

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/core/ray.h"

#include <limits>
#include <span>
#include <vector>

namespace brakmoor {

class Collider;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first hit along a polyline (a bent view path, Camera::ScreenPointToPath);
    // hit.distance is measured along the path.
    static bool RaycastAlong(std::span<const Vector3> path, RaycastHit& hit, LayerMask mask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first; returns the count. out is cleared first.
    static int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                          LayerMask mask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A projectile's step: the first collider the sphere touches on its way, one it
    // already overlaps at the start included (distance 0, the point nearest the centre on
    // it), so a shot fired into something never passes through it.
    static bool SphereSweep(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                            float maxDistance, LayerMask mask,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                             std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                             LayerMask mask = kDefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                             LayerMask mask = kAllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static Vector3 gravity();
    static void SetGravity(const Vector3& gravity);
    // Whether queries with UseGlobal see triggers (true by default).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that layer collides with, as bits.
    static LayerMask CollisionMask(int layer);
};

}  // namespace brakmoor
