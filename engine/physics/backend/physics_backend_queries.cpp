// Scene queries (exact primitive tests on broadphase candidates), the character's
// capsule sweeps and the debug outlines.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/backend/bullet_convert.h"
#include "engine/physics/backend/physics_backend.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

using namespace physics_detail;

namespace {

// A NaN or infinite component fails the test, so the queries can return early instead of passing
// such a value to the broadphase.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Gathers each object whose broadphase box the ray crosses, in tree order. It does no exact test
// and does not shorten the ray after a find, so the list is a superset of the real hits and is not
// sorted by distance.
class CandidateRay final : public btBroadphaseRayCallback {
public:
    CandidateRay(const Vector3& direction, float reach, std::vector<const btCollisionObject*>& out) : out_(out) {
        for (int i = 0; i < 3; ++i) {
            // Bullet's tree walk multiplies by these inverses, so a zero component gets a large
            // finite value instead of a division by zero. A direction of (0, 0, -1) gives (large,
            // large, -1), and only the z sign is set.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The direction is unit length, so this limit is a plain distance along the ray.
        m_lambda_max = reach;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    std::vector<const btCollisionObject*>& out_;
};

class CandidateBox final : public btDbvt::ICollide {
public:
    explicit CandidateBox(std::vector<const btCollisionObject*>& out) : out_(out) {}
    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
        out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

private:
    std::vector<const btCollisionObject*>& out_;
};

// Nearest first, ties in the order found; in place (std::stable_sort takes a buffer
// from the heap).
void SortByDistance(std::vector<RaycastHit>& hits) {
    // Insertion sort: the hits before i are already in order and hit i moves down to its place.
    // Distances 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. The cost grows with the square of the
    // count in the worst case.
    for (size_t i = 1; i < hits.size(); ++i) {
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
    }
}

bool HitsTriggers(QueryTriggerInteraction triggers, bool global) {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            return global;
    }
    // Reached only by a value outside the enumerators, which is treated like UseGlobal.
    return global;
}

void FillHit(RaycastHit& hit, const ColliderRecord& record, float distance, const Vector3& point,
             const Vector3& normal) {
    hit.distance = distance;
    hit.point = point;
    hit.normal = normal;
    hit.collider = record.owner;
    // A collider without a body reports a null rigidbody, so callers must check it before use.
    hit.rigidbody = record.body ? record.body->owner : nullptr;
}

}  // namespace

// Turns a Bullet object back into collider records. The user index says which record type the user
// pointer holds, so the two must be set as a matching pair or the casts read the wrong type. A
// body yields each of its members, because the broadphase knows it as one object. A body that is
// not live yields nothing, while a single collider's live flag is left to the visitor to check.
template <class Visit>
void PhysicsBackend::ForEachRecordOf(const btCollisionObject* object, Visit visit) const {
    if (!object) return;
    switch (static_cast<ObjectKind>(object->getUserIndex())) {
        case ObjectKind::Collider:
            visit(*static_cast<const ColliderRecord*>(object->getUserPointer()));
            break;
        case ObjectKind::Body: {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            if (!body->live) break;
            for (const ColliderRecord* member : body->members) visit(*member);
            break;
        }
    }
}

// The mask has one bit per layer, so the layer must lie in 0 to 31. With mask 5 (binary 101),
// layer 2 passes because 5 >> 2 is 1, and layer 1 fails because 5 >> 1 is 2, whose low bit is
// clear.
bool PhysicsBackend::PassesQuery(const ColliderRecord& record, uint32_t mask, QueryTriggerInteraction triggers) const {
    if (!record.live || !record.owner || !((mask >> record.layer) & 1u)) return false;
    return !record.isTrigger || HitsTriggers(triggers, queriesHitTriggers);
}

// Cuts the ray down to the stretch that can meet anything, which also makes an infinite
// maxDistance finite. It intersects the ray with the box axis by axis, keeping the latest entry
// and the earliest exit. For a box from -11 to 11, a ray from x = -20 along +x enters at 9 and
// leaves at 31, so an infinite reach becomes 31, and a maxDistance of 5 is a miss.
float PhysicsBackend::ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance, float inflate,
                                  bool& misses) const {
    btVector3 low, high;
    broadphase_->getBroadphaseAabb(low, high);
    const float extent = settings_.worldExtent;
    // The bounds are first limited to the world extent, so one far-off object cannot stretch the
    // ray without limit. They then grow by the sweep radius, since a sphere can touch something
    // while its centre is still outside, plus one unit of margin.
    Vector3 boxLow = glm::max(ToEngine(low), Vector3(-extent)) - Vector3(inflate + 1.0f);
    Vector3 boxHigh = glm::min(ToEngine(high), Vector3(extent)) + Vector3(inflate + 1.0f);
    float enter = 0.0f;
    float exit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to these two planes, so dividing would give infinity or NaN. It
        // either stays between them for its whole length or never gets there.
        if (std::fabs(direction[i]) < 1e-12f) {
            if (origin[i] < boxLow[i] || origin[i] > boxHigh[i]) {
                misses = true;
                return 0.0f;
            }
            continue;
        }
        float t1 = (boxLow[i] - origin[i]) / direction[i];
        float t2 = (boxHigh[i] - origin[i]) / direction[i];
        // A negative direction component meets the high plane first, so the pair is put back in
        // order.
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
    }
    // The entry starts at 0, so a box wholly behind the origin has a negative exit and counts as a
    // miss. When this is set, the returned distance has no meaning.
    misses = enter > exit || enter > maxDistance;
    return std::min(maxDistance, exit);
}

// Fills candidates_ with objects near a ray or sphere sweep. The list is one shared member that
// each collect call clears, so no other query may run while a caller is still looping over it.
void PhysicsBackend::CollectCandidates(const Vector3& from, const Vector3& direction, float reach, float radius) {
    candidates_.clear();
    // A reach of zero still gives the broadphase a short segment to walk. The extra length adds no
    // false hits, because the exact tests use the caller's own limit.
    const float length = std::max(reach, 1e-4f);
    CandidateRay callback(direction, length, candidates_);
    const btVector3 start = ToBullet(from);
    // The last two arguments widen the tree's boxes by the radius, so testing the centre line as a
    // thin ray finds what the whole swept sphere could touch.
    broadphase_->rayTest(start, start + ToBullet(direction * length), callback, btVector3(-radius, -radius, -radius),
                         btVector3(radius, radius, radius));
}

void PhysicsBackend::CollectCandidatesInBox(const btVector3& min, const btVector3& max) {
    candidates_.clear();
    CandidateBox callback(candidates_);
    const btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
    // Bullet's dynamic broadphase keeps moving and settled proxies in two trees, and both must be
    // searched. An empty tree has no root. The member node stack is reused between queries instead
    // of allocating a new one.
    for (btDbvt& set : broadphase_->m_sets) {
        if (set.m_root) set.collideTVNoStackAlloc(set.m_root, volume, nodeStack_, callback);
    }
}

// The common path of Raycast and SphereCast, with hitPrimitive doing the exact test. If all is
// given, it receives the full list and closest is not touched; otherwise closest must not be null,
// and it is written only when something is hit.
template <class HitPrimitive>
bool PhysicsBackend::Cast(const Vector3& origin, const Vector3& direction, float maxDistance, float radius,
                          uint32_t mask, QueryTriggerInteraction triggers, RaycastHit* closest,
                          std::vector<RaycastHit>* all, HitPrimitive hitPrimitive) {
    // Cleared before the early returns, so a rejected or missed query does not leave old hits in
    // the list.
    if (all) all->clear();
    const float length = glm::length(direction);
    // The negated comparisons are deliberate in effect: a NaN fails every comparison, so it is
    // rejected here along with a zero direction or a negative distance.
    if (!Finite(origin) || !Finite(direction) || !(length > 1e-12f) || !(maxDistance >= 0.0f)) return false;
    // Must come before the broadphase bounds, the candidates and the records are read. Input that
    // was rejected above does not pay for it.
    SyncForQuery();
    const Vector3 dir = direction / length;
    bool misses = false;
    const float reach = ClipToWorld(origin, dir, maxDistance, radius, misses);
    if (misses) return false;
    CollectCandidates(origin, dir, reach, radius);
    bool found = false;
    float best = reach;
    for (const btCollisionObject* object : candidates_) {
        ForEachRecordOf(object, [&](const ColliderRecord& record) {
            if (!PassesQuery(record, mask, triggers)) return;
            RaycastHit hit;
            // The closest form passes the best distance so far, so each find shortens the later
            // tests: after a hit at 4, a shape at 6 is beyond the limit. The list form needs the
            // full reach each time.
            if (!hitPrimitive(record, dir, all ? reach : best, hit)) return;
            if (all) {
                all->push_back(hit);
            } else if (!found || hit.distance < best) {
                best = hit.distance;
                *closest = hit;
            }
            found = true;
        });
    }
    if (all) SortByDistance(*all);
    return found;
}

bool PhysicsBackend::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                             QueryTriggerInteraction triggers, RaycastHit* closest, std::vector<RaycastHit>* all) {
    return Cast(origin, direction, maxDistance, 0.0f, mask, triggers, closest, all,
                [&](const ColliderRecord& record, const Vector3& dir, float limit, RaycastHit& hit) {
                    float distance = 0;
                    Vector3 normal;
                    // The direction arrives normalized, so distances are in world units whatever
                    // length the caller passed. A direction of (0, 0, 5) with a maxDistance of 3
                    // searches 3 units, not 15.
                    if (!RaycastPrimitive(WorldPrimitive(record), origin, dir, limit, distance, normal)) return false;
                    FillHit(hit, record, distance, origin + dir * distance, normal);
                    return true;
                });
}

bool PhysicsBackend::SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                                uint32_t mask, QueryTriggerInteraction triggers, RaycastHit* closest,
                                std::vector<RaycastHit>* all, bool startOverlapHits) {
    if (!(radius >= 0.0f) || !std::isfinite(radius)) {
        // Cast is not reached on this path, so the list has to be cleared here.
        if (all) all->clear();
        return false;
    }
    return Cast(origin, direction, maxDistance, radius, mask, triggers, closest, all,
                [&](const ColliderRecord& record, const Vector3& dir, float limit, RaycastHit& hit) {
                    const Primitive primitive = WorldPrimitive(record);
                    // Tested before the sweep because SphereCastPrimitive does not report a sphere
                    // that already overlaps.
                    if (SphereOverlapsPrimitive(primitive, origin, radius)) {
                        // Already touching at the start: the sweep-all form reports it without a point,
                        // the closest form only when asked to.
                        if (!all && !startOverlapHits) return false;
                        const Vector3 point = all ? Vector3(0.0f) : ClosestPointOnPrimitive(primitive, origin);
                        // There is no travel and no first-touch normal to report, so the distance
                        // is 0 and the normal faces back against the sweep.
                        FillHit(hit, record, 0.0f, point, -dir);
                        return true;
                    }
                    float distance = 0;
                    Vector3 point, normal;
                    if (!SphereCastPrimitive(primitive, origin, radius, dir, limit, distance, point, normal)) {
                        return false;
                    }
                    FillHit(hit, record, distance, point, normal);
                    return true;
                });
}

int PhysicsBackend::OverlapSphere(const Vector3& center, float radius, uint32_t mask,
                                  QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
    SyncForQuery();
    const btVector3 c = ToBullet(center);
    // The box only narrows the search. For radius 1 its corners lie about 1.73 from the centre, so
    // the exact test below is still needed. Several colliders on one body are each tested and
    // listed separately.
    CollectCandidatesInBox(c - btVector3(radius, radius, radius), c + btVector3(radius, radius, radius));
    for (const btCollisionObject* object : candidates_) {
        ForEachRecordOf(object, [&](const ColliderRecord& record) {
            if (!PassesQuery(record, mask, triggers)) return;
            if (SphereOverlapsPrimitive(WorldPrimitive(record), center, radius)) out.push_back(record.owner);
        });
    }
    return static_cast<int>(out.size());
}

// ---- character support ----

btConvexShape* PhysicsBackend::PlaceQueryCapsule(const CapsuleCollider& self, const Vector3& position,
                                                 const Quaternion& rotation, btTransform& pose) {
    const Transform& transform = *self.transform();
    const Vector3 scale = transform.lossyScale();
    btConvexShape* shape = queryCapsule_.Build(self.shape(), scale);
    // The centre offset is scaled first and then rotated. With position (5, 0, 0), centre (0, 1,
    // 0), scale 2 and no rotation, the capsule sits at (5, 2, 0).
    pose = Pose(position + rotation * (self.center() * scale), rotation);
    return shape;
}

// True means the record does not block this capsule: it is not live, has no owner, is a trigger,
// is the capsule itself, belongs to the same body, or is on a layer that does not collide with the
// capsule's.
bool PhysicsBackend::SelfIgnores(const CapsuleCollider& self, const ColliderRecord& record) const {
    if (!record.live || !record.owner || record.isTrigger || record.owner == &self) return true;
    const ColliderRecord* own = Record(self);
    // The check that own->body is set matters: without it, two colliders that both have no body
    // would compare equal and pass through each other.
    if (own && own->body && record.body == own->body) return true;
    return !settings_.Collides(self.gameObject()->layer(), record.layer);
}

namespace {

// Filters in two stages. needsCollision drops whole objects before the costly shape test, and
// addSingleResult then judges the part that was struck, which is known only at that point. The
// base class keeps the nearest accepted hit.
class CapsuleSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CapsuleSweep(const btTransform& from, const btTransform& to, const PhysicsBackend& backend,
                 const CapsuleCollider& self)
        : ClosestConvexResultCallback(from.getOrigin(), to.getOrigin()), backend_(backend), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !backend_.SweepIgnores(self_, static_cast<const btCollisionObject*>(proxy->m_clientObject), -1);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // For a compound shape Bullet reports the child's index in m_triangleIndex. Without shape
        // info there is no child, and -1 says so.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        // Returning the current fraction leaves the best hit as it was, so an ignored part does
        // not shorten the sweep and hide something behind it.
        if (backend_.SweepIgnores(self_, result.m_hitCollisionObject, child)) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const PhysicsBackend& backend_;
    const CapsuleCollider& self_;
};

}  // namespace

bool PhysicsBackend::SweepIgnores(const CapsuleCollider& self, const btCollisionObject* object, int child) const {
    if (!object) return true;
    switch (static_cast<ObjectKind>(object->getUserIndex())) {
        case ObjectKind::Collider:
            return SelfIgnores(self, *static_cast<const ColliderRecord*>(object->getUserPointer()));
        case ObjectKind::Body: {
            const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
            if (!body->live || body->members.empty()) return true;
            const bool compound = body->body.getCollisionShape() == &body->compound;
            if (!compound) return SelfIgnores(self, *body->members[0]);
            // The child index is used directly as an index into members, so the compound's
            // children must stay in the same order as that list. With members {solid, trigger},
            // child 0 can block and child 1 is ignored. An index past the end is ignored too.
            if (child >= 0) {
                return static_cast<size_t>(child) >= body->members.size() ||
                       SelfIgnores(self, *body->members[static_cast<size_t>(child)]);
            }
            // Before the narrow phase: pass if any part may block.
            for (const ColliderRecord* member : body->members) {
                if (!SelfIgnores(self, *member)) return false;
            }
            return true;
        }
    }
    return true;
}

// Moves the capsule by delta without turning it and reports the first blocker. A move of almost no
// length returns false, and hit is left unchanged whenever the result is false.
bool PhysicsBackend::SweepCapsule(const CapsuleCollider& self, const Vector3& position, const Quaternion& rotation,
                                  const Vector3& delta, SweepHit& hit) {
    const float length = glm::length(delta);
    if (!(length > 1e-7f) || !Finite(position) || !Finite(delta)) return false;
    SyncForQuery();
    btTransform from;
    btConvexShape* shape = PlaceQueryCapsule(self, position, rotation, from);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBullet(delta));
    CapsuleSweep callback(from, to, *this, self);
    world_->convexSweepTest(shape, from, to, callback, 0.0f);
    if (!callback.hasHit()) return false;
    // Bullet gives the hit as a fraction of the move: 0.25 of a delta of length 2 is a distance of
    // 0.5.
    hit.distance = callback.m_closestHitFraction * length;
    hit.point = ToEngine(callback.m_hitPointWorld);
    hit.normal = Math::Normalized(ToEngine(callback.m_hitNormalWorld));
    hit.collider = nullptr;
    ForEachRecordOf(callback.m_hitCollisionObject, [&](const ColliderRecord& record) {
        if (!hit.collider) hit.collider = record.owner;
    });
    return true;
}

namespace {

// Keeps the single deepest contact over all the pair tests it is passed to. Depths are negative
// distances, so contacts at -0.01, -0.05 and -0.02 leave a push of length 0.05.
class Penetration final : public btCollisionWorld::ContactResultCallback {
public:
    explicit Penetration(const btCollisionObject* query) : query_(query) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float distance = point.getDistance();
        if (distance >= 0.0f || distance > deepest) return 0;
        deepest = distance;
        // Bullet's normal lies on the second object and points towards the first. The capsule can
        // be on either side of the pair, so the normal is flipped when it is second; otherwise the
        // push would drive it deeper.
        const btVector3 normal = first->getCollisionObject() == query_ ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        push = ToEngine(normal) * -distance;
        return 0;
    }
    float deepest = 0;
    Vector3 push{0.0f};

private:
    const btCollisionObject* query_;
};

}  // namespace

// Returns the move that undoes the deepest overlap, or zero if nothing blocking overlaps or the
// position is not finite. Pushes are not added up, so in a corner an overlap with another wall can
// remain after one call.
Vector3 PhysicsBackend::Depenetration(const CapsuleCollider& self, const Vector3& position, const Quaternion& rotation) {
    if (!Finite(position)) return Vector3(0.0f);
    SyncForQuery();
    btTransform pose;
    btConvexShape* shape = PlaceQueryCapsule(self, position, rotation, pose);
    // The pair test needs a collision object, not just a shape. This one is reused, so both shape
    // and pose must be set before each round of tests.
    queryObject_.setCollisionShape(shape);
    queryObject_.setWorldTransform(pose);
    btVector3 low, high;
    shape->getAabb(pose, low, high);
    CollectCandidatesInBox(low, high);
    Penetration callback(&queryObject_);
    for (const btCollisionObject* object : candidates_) {
        bool blocks = false;
        // An object is tested only if at least one of its records may block. A body that is not
        // live visits no records, so it is skipped.
        ForEachRecordOf(object, [&](const ColliderRecord& record) { blocks = blocks || !SelfIgnores(self, record); });
        if (blocks) world_->contactPairTest(&queryObject_, const_cast<btCollisionObject*>(object), callback);
    }
    return callback.push;
}

// ---- debug outlines ----

namespace {

// Draws an arc as straight pieces; u and v should be perpendicular unit vectors. The default full
// turn in 24 pieces and the capsule's half turns in 12 both step by 15 degrees, so they look
// equally smooth.
void Circle(std::vector<DebugLine>& out, const Vector3& center, const Vector3& u, const Vector3& v, float radius,
            const Color& color, float from = 0.0f, float to = 2.0f * Math::Pi, int segments = 24) {
    Vector3 previous = center + (u * std::cos(from) + v * std::sin(from)) * radius;
    for (int i = 1; i <= segments; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 next = center + (u * std::cos(angle) + v * std::sin(angle)) * radius;
        out.push_back({previous, next, color});
        previous = next;
    }
}

}  // namespace

// Appends to out without clearing it, so lines from other sources survive.
void PhysicsBackend::CollectDebugLines(std::vector<DebugLine>& out) {
    SyncForQuery();
    for (const ColliderRecord* record : liveColliders_) {
        Color color{0.2f, 0.9f, 0.2f, 1.0f};
        // The order decides the colour: a trigger keeps its own even on a body, and kinematic wins
        // over the sleep state. Green is left for solid colliders without a body.
        if (record->isTrigger) {
            color = {1.0f, 0.2f, 1.0f, 1.0f};
        } else if (record->body && record->body->kinematic) {
            color = {0.3f, 0.5f, 1.0f, 1.0f};
        } else if (record->body) {
            const bool asleep = record->body->body.getActivationState() == ISLAND_SLEEPING;
            color = asleep ? Color{0.6f, 0.6f, 0.6f, 1.0f} : Color{1.0f, 0.6f, 0.1f, 1.0f};
        }
        const Primitive p = WorldPrimitive(*record);
        const Vector3 x = p.rotation * Vector3(1, 0, 0);
        const Vector3 y = p.rotation * Vector3(0, 1, 0);
        const Vector3 z = p.rotation * Vector3(0, 0, 1);
        switch (p.type) {
            case ColliderShapeType::Box: {
                Vector3 corners[8];
                for (int i = 0; i < 8; ++i) {
                    // The three bits of i choose the sign on each axis: corner 5 (binary 101) is
                    // +x, -y, +z.
                    corners[i] = p.center + x * ((i & 1) ? p.halfExtents.x : -p.halfExtents.x) +
                                 y * ((i & 2) ? p.halfExtents.y : -p.halfExtents.y) +
                                 z * ((i & 4) ? p.halfExtents.z : -p.halfExtents.z);
                }
                for (int i = 0; i < 8; ++i) {
                    for (int bit = 1; bit < 8; bit <<= 1) {
                        // An edge joins two corners that differ in one bit. Starting only from the
                        // corner where the bit is clear draws each of the 12 edges once: corner 0
                        // links to 1, 2 and 4, and corner 7 starts none.
                        if (!(i & bit)) out.push_back({corners[i], corners[i | bit], color});
                    }
                }
                break;
            }
            case ColliderShapeType::Sphere:
                Circle(out, p.center, x, y, p.radius, color);
                Circle(out, p.center, y, z, p.radius, color);
                Circle(out, p.center, z, x, p.radius, color);
                break;
            case ColliderShapeType::Capsule: {
                const Vector3 axes[3] = {x, y, z};
                const Vector3 along = axes[p.axis];
                // The other two axes follow in cyclic order, so a capsule along y (axis 1) gets u
                // = z and v = x. The axis must be 0, 1 or 2.
                const Vector3 u = axes[(p.axis + 1) % 3];
                const Vector3 v = axes[(p.axis + 2) % 3];
                Vector3 a, b;
                CapsuleSegment(p, a, b);
                Circle(out, a, u, v, p.radius, color);
                Circle(out, b, u, v, p.radius, color);
                for (const Vector3& side : {u, -u, v, -v}) out.push_back({a + side * p.radius, b + side * p.radius, color});
                // Each cap is two crossed half circles, running from one side over the tip to the
                // other. The b cap bulges along the axis and the a cap against it, so
                // CapsuleSegment must return b as the end on the positive side.
                Circle(out, b, u, along, p.radius, color, 0.0f, Math::Pi, 12);
                Circle(out, b, v, along, p.radius, color, 0.0f, Math::Pi, 12);
                Circle(out, a, u, -along, p.radius, color, 0.0f, Math::Pi, 12);
                Circle(out, a, v, -along, p.radius, color, 0.0f, Math::Pi, 12);
                break;
            }
        }
    }
}

}  // namespace brakmoor
