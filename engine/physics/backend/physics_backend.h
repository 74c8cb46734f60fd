#pragma once
// Bullet behind the physics components. Private to engine/physics: nothing outside the
// module includes this header.
//
// Every collider and body has a record in slot tables, kept while its component lives.
// Only live records are in Bullet's world: a disabled one (a pooled object out of play)
// leaves it and costs the step nothing, and comes back without touching the heap, as
// the room its Bullet objects take is set aside when the record is made (at load for
// pooled ones). A record's generation grows whenever it
// leaves the simulation, so contact pairs of an earlier life never match a later one:
// a collider that is deactivated or destroyed gets no OnTriggerExit (it left by going,
// and gets a fresh enter when it comes back).

#include "engine/core/math.h"
#include "engine/physics/backend/primitive_geometry.h"
#include "engine/physics/backend/shape_slot.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_debug_draw.h"
#include "engine/physics/physics_settings.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace brakmoor {

class Collider;
class CapsuleCollider;
class GameObject;
class Rigidbody;
class Transform;

namespace physics_detail {

enum class ObjectKind : int { Collider = 1, Body = 2 };

struct BodyRecord;

struct ColliderRecord {
    Collider* owner = nullptr;  // null: free slot
    uint32_t generation = 1;
    bool live = false;
    bool bindingDirty = true;
    bool shapeDirty = true;
    bool isTrigger = false;
    int layer = 0;
    int slot = -1;
    ColliderShape desc;
    Vector3 center{0.0f};
    Vector3 scale{1.0f};
    ShapeSlot shape;
    // The record's own Bullet object, in the world unless the collider is part of a
    // body's shape.
    btCollisionObject object;
    bool objectInWorld = false;
    BodyRecord* body = nullptr;  // the body it moves with, if any
    bool member = false;         // part of the body's shape (solid colliders)
    btTransform localToBody = btTransform::getIdentity();
    uint32_t transformVersion = 0;
    bool versionKnown = false;
    int liveIndex = -1;  // its place in the live list while live
};

struct BodyRecord {
    BodyRecord();
    Rigidbody* owner = nullptr;
    uint32_t generation = 1;
    bool live = false;
    bool membersDirty = true;
    bool propsDirty = true;
    bool kinematic = false;
    bool inWorld = false;
    int slot = -1;
    btEmptyShape empty;
    btCompoundShape compound;
    btRigidBody body;
    std::vector<ColliderRecord*> members;    // solid colliders: the body's shape
    std::vector<ColliderRecord*> followers;  // triggers riding along
    uint32_t layerBits = 0;     // layers of the members
    uint32_t collidesWith = 0;  // layers any member collides with
    uint32_t transformVersion = 0;
    bool versionKnown = false;
    Vector3 scale{1.0f};
    Vector3 preStepVelocity{0.0f};
};

// One collider pair touching after a step; A has the lower slot.
struct TouchPair {
    uint32_t slotA = 0, genA = 0, slotB = 0, genB = 0;
    bool trigger = false;
    uint32_t contactBegin = 0;
    uint32_t contactCount = 0;
    Vector3 relativeVelocity{0.0f};  // A's velocity minus B's

    bool SameAs(const TouchPair& other) const {
        return slotA == other.slotA && slotB == other.slotB && genA == other.genA && genB == other.genB;
    }
    bool operator<(const TouchPair& other) const {
        if (slotA != other.slotA) return slotA < other.slotA;
        if (slotB != other.slotB) return slotB < other.slotB;
        if (genA != other.genA) return genA < other.genA;
        return genB < other.genB;
    }
};

struct PairContact {
    Vector3 pointOnA{0.0f};
    Vector3 pointOnB{0.0f};
    Vector3 normalTowardA{0.0f};
    float distance = 0;
};

enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter };

struct PhysicsEvent {
    EventKind kind = EventKind::TriggerEnter;
    TouchPair pair;
};

// A sweep result for the character controller.
struct SweepHit {
    float distance = 0;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    Collider* collider = nullptr;
};

class PairFilter;

}  // namespace physics_detail

class PhysicsBackend {
public:
    explicit PhysicsBackend(float fixedDeltaTime);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    PhysicsSettings& settings() { return settings_; }
    void ApplySettings();
    bool queriesHitTriggers = true;
    bool debugDraw = false;

    // Component life.
    void ColliderEnabled(Collider& collider);
    void ColliderDisabled(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void ColliderChanged(Collider& collider);
    void BodyEnabled(Rigidbody& body);
    void BodyDisabled(Rigidbody& body);
    void BodyDestroyed(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    Rigidbody* AttachedBody(const Collider& collider) const;

    // Body state; null when the body has no live record.
    btRigidBody* LiveBody(const Rigidbody& body);
    Vector3 Velocity(const Rigidbody& body) const;
    Vector3 AngularVelocity(const Rigidbody& body) const;
    bool IsSleeping(const Rigidbody& body) const;

    // Brings Bullet up to date with components and transforms. A query's sync does nothing
    // when no watched transform moved and no component changed since the last one.
    void Sync();
    void SyncForQuery();
    // One fixed step: sync, simulate, write back, gather and dispatch callbacks.
    void Step(float deltaTime);
    // Contact manifolds Bullet keeps after the last step (touching or near pairs).
    int ManifoldCount() const { return dispatcher_->getNumManifolds(); }

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                 QueryTriggerInteraction triggers, RaycastHit* closest, std::vector<RaycastHit>* all);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, uint32_t mask,
                    QueryTriggerInteraction triggers, RaycastHit* closest, std::vector<RaycastHit>* all,
                    bool startOverlapHits = false);
    int OverlapSphere(const Vector3& center, float radius, uint32_t mask, QueryTriggerInteraction triggers,
                      std::vector<Collider*>& out);

    // Character support: sweeps a capsule of the collider's shape placed at position
    // (the transform's origin) along delta, against solid colliders that its layer
    // collides with, ignoring the collider's own body.
    bool SweepCapsule(const CapsuleCollider& self, const Vector3& position, const Quaternion& rotation,
                      const Vector3& delta, physics_detail::SweepHit& hit);
    // The translation that moves such a capsule out of what it overlaps (zero if none).
    Vector3 Depenetration(const CapsuleCollider& self, const Vector3& position, const Quaternion& rotation);

    void CollectDebugLines(std::vector<DebugLine>& out);

    // For the pair filter.
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

    // Counts for tests and benchmarks.
    size_t liveColliderCount() const { return liveColliders_.size() - liveHoles_; }
    size_t touchingPairCount() const { return previous_.size(); }
    int objectsInWorld() const { return world_->getNumCollisionObjects(); }

private:
    using ColliderRecord = physics_detail::ColliderRecord;
    using BodyRecord = physics_detail::BodyRecord;

    ColliderRecord* Record(const Collider& collider) const;
    BodyRecord* Record(const Rigidbody& body) const;
    BodyRecord* FindBodyFor(const Collider& collider) const;

    void Bind(ColliderRecord& record);
    void Unlink(ColliderRecord& record);
    void RebuildBodyShape(BodyRecord& body);
    void ApplyBodyProps(BodyRecord& body);
    void UpdateMassProps(BodyRecord& body);
    void SyncBody(BodyRecord& body);
    void SyncCollider(ColliderRecord& record);
    void RebuildColliderShape(ColliderRecord& record, const Vector3& scale);
    btTransform ColliderWorldPose(const ColliderRecord& record) const;
    btTransform ColliderPoseFromTransform(const ColliderRecord& record) const;
    physics_detail::Primitive WorldPrimitive(const ColliderRecord& record) const;
    void AddObject(btCollisionObject& object, ColliderRecord& record);
    void AddBodyToWorld(BodyRecord& body);
    void RemoveBodyFromWorld(BodyRecord& body);
    // Room for one more record's Bullet objects in the world and in the step's and the
    // queries' lists, so every record may be in play at once without the heap.
    void RoomForRecord();
    void RemovePairs(btCollisionObject& object);
    void RefreshPairs(btCollisionObject& object);
    void WriteBack();

    void Gather();
    void Dispatch();
    bool Valid(uint32_t slot, uint32_t generation) const;
    void Deliver(physics_detail::EventKind kind, const physics_detail::TouchPair& pair, bool receiverIsA);
    void DeliverTo(GameObject* object, physics_detail::EventKind kind, const physics_detail::TouchPair& pair,
                   bool receiverIsA);

    bool PassesQuery(const ColliderRecord& record, uint32_t mask, QueryTriggerInteraction triggers) const;
    template <class Visit>
    void ForEachRecordOf(const btCollisionObject* object, Visit visit) const;
    void CollectCandidates(const Vector3& from, const Vector3& direction, float reach, float radius);
    void CollectCandidatesInBox(const btVector3& min, const btVector3& max);
    // The walk both casts share; the primitive test fills the hit within the limit.
    template <class HitPrimitive>
    bool Cast(const Vector3& origin, const Vector3& direction, float maxDistance, float radius, uint32_t mask,
              QueryTriggerInteraction triggers, RaycastHit* closest, std::vector<RaycastHit>* all,
              HitPrimitive hitPrimitive);
    btConvexShape* PlaceQueryCapsule(const CapsuleCollider& self, const Vector3& position, const Quaternion& rotation,
                                     btTransform& pose);
    bool SelfIgnores(const CapsuleCollider& self, const ColliderRecord& record) const;

public:
    // Whether a character sweep passes through the object (or compound child).
    bool SweepIgnores(const CapsuleCollider& self, const btCollisionObject* object, int child) const;

private:
    float ClipToWorld(const Vector3& origin, const Vector3& direction, float maxDistance, float inflate,
                      bool& misses) const;

    PhysicsSettings settings_;
    float fixedDeltaTime_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<physics_detail::PairFilter> filter_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<uint32_t> freeColliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<uint32_t> freeBodies_;
    // A collider leaving leaves a hole (no search, no shift: pooled objects come and go
    // by the dozen), closed before the list is next walked, so its order is kept.
    std::vector<ColliderRecord*> liveColliders_;
    size_t liveHoles_ = 0;
    void CloseLiveHoles();
    std::vector<BodyRecord*> liveBodies_;
    bool bindingsDirty_ = false;
    // Set by every component change; with the watched-change count, what a sync must see.
    bool syncNeeded_ = true;
    uint32_t syncedChanges_ = 0;

    std::vector<physics_detail::TouchPair> current_;
    std::vector<physics_detail::TouchPair> previous_;
    std::vector<physics_detail::PairContact> contacts_;
    std::vector<physics_detail::PhysicsEvent> events_;
    Collision collision_;
    bool dispatching_ = false;

    // Query scratch, kept to stay off the heap.
    btAlignedObjectArray<const btDbvtNode*> nodeStack_;
    std::vector<const btCollisionObject*> candidates_;
    physics_detail::ShapeSlot queryCapsule_;
    btCollisionObject queryObject_;
};

}  // namespace brakmoor
