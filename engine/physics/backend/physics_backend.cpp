// Sections, in file order:
//   helpers          damping, pose comparison
//   the world        constructor (Bullet world, pair filter), ApplySettings
//   records          lookups from components to their slot records
//   colliders        enable, disable, destroy, change; binding a shape to a record
//   poses            collider poses from transforms, world primitives for queries
//   rigidbodies      enable, disable, destroy, change; velocities; mass and body props
//   pairs            broadphase pairs refreshed when objects come and go
//   the step         Sync (transforms in), Step, WriteBack (dynamic poses out)
// Contact events are in physics_backend_events.cpp, queries in physics_backend_queries.cpp.

#include "engine/physics/backend/physics_backend.h"

#include "engine/core/close_holes.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/backend/bullet_convert.h"
#include "engine/physics/backend/bullet_memory.h"
#include "engine/physics/backend/pair_filter.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace brakmoor {

using namespace physics_detail;

namespace {

// Parking spot used to make the broadphase pair a proxy afresh.
const btVector3 kFarAway(1e8f, 1e8f, 1e8f);
// Speeds below which Bullet may begin to put a body to sleep, linear in units and angular in
// radians per second.
constexpr float kSleepLinear = 0.15f;
constexpr float kSleepAngular = 0.15f;

// Bullet damps by (1 - d)^dt each step; our drag means 1 / (1 + drag dt) per step.
float DampingFor(float drag, float dt) {
    // Without drag there is nothing to damp, and a step length of zero would break the 1 / dt
    // below.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    const float perStep = 1.0f / (1.0f + drag * dt);
    // With drag 1 and dt 0.02, perStep is 1 / 1.02 = 0.980. Raised to the power 50 that is about
    // 0.372, so the damping is 0.628, and Bullet's 0.372^0.02 gives 0.980 per step again. The
    // result depends on dt, so Step applies the body properties again when dt changes.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

btTransform TransformPose(const Transform& transform) { return Pose(transform.position(), transform.rotation()); }

// Exact comparison on purpose: a tolerance would swallow slow moves made through the transform.
bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    // A value that is not in the list is ignored. The others keep their order, at the cost of a
    // linear search.
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// The solver's work lists, reserved once: a step with more contacts than any before
// would otherwise grow them in the middle of play.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Friction pools get twice the contact count, room for two friction directions per contact:
    // 1024 contacts reserve 2048 rows.
    explicit ReservedSolver(int contacts) {
        m_tmpSolverBodyPool.reserve(contacts);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts * 2);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts * 2);
    }
};

// The broadphase's pair cache doubles its arrays (and rehashes) when a step has more
// overlapping pairs than any before. Adding and removing this many stand-in pairs at
// start leaves the room in place (a power of two, as the cache's hashing needs).
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(pairs) * 2);
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        // All bits set, so the cache's default group and mask test accepts the pairs.
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
    }
    for (size_t i = 0; i < proxies.size(); i += 2) cache.addOverlappingPair(&proxies[i], &proxies[i + 1]);
    // The cache holds pointers into the local vector, so the pairs must be gone before this
    // function returns.
    for (size_t i = 0; i < proxies.size(); i += 2) cache.removeOverlappingPair(&proxies[i], &proxies[i + 1], &dispatcher);
}

}  // namespace

// The body gets no motion state, so Bullet does not move any Transform by itself; SyncBody and
// WriteBack copy poses by hand. The compound is made without its own bounds tree and with room for
// four children.
BodyRecord::BodyRecord()
    : compound(false, 4), body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &empty)) {
    // Made when its body first appears (at load for pooled ones): the lists are filled
    // only when the body is first in play.
    members.reserve(4);
    followers.reserve(4);
}

PhysicsBackend::PhysicsBackend(float fixedDeltaTime) : fixedDeltaTime_(fixedDeltaTime) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<ReservedSolver>(1024);
    // The world keeps plain pointers to these parts, so they have to outlive it.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    // Static colliders only move when their transform does; the sync updates them then.
    world_->setForceUpdateAllAabbs(false);
    constexpr int kReservedPairs = 1024;
    ReservePairs(*broadphase_->getOverlappingPairCache(), *dispatcher_, kReservedPairs);
    // The broadphase walks its trees with stacks that double when a walk goes deeper than
    // any before (more objects in the world); room from the start keeps that off the heap.
    constexpr int kStackRoom = 1024;
    for (btDbvt& set : broadphase_->m_sets) set.m_stkStack.reserve(kStackRoom);
    for (int i = 0; i < broadphase_->m_rayTestStacks.size(); ++i) broadphase_->m_rayTestStacks[i].reserve(kStackRoom);
    filter_ = std::make_unique<PairFilter>(*this);
    // From here on the broadphase asks PairFilter about each new pair. The cache keeps a plain
    // pointer, so filter_ must live as long as the cache can ask.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    colliders_.reserve(512);
    bodies_.reserve(256);
    liveColliders_.reserve(512);
    liveBodies_.reserve(256);
    current_.reserve(1024);
    previous_.reserve(1024);
    contacts_.reserve(4096);
    events_.reserve(1024);
    candidates_.reserve(256);
    nodeStack_.reserve(256);
    // No bodies or colliders are live yet, so this just sets the world's gravity and marks a sync
    // as needed.
    ApplySettings();
}

PhysicsBackend::~PhysicsBackend() {
    for (auto& record : colliders_) {
        // Objects leave the world while the records that contain them still exist.
        if (record && record->objectInWorld) world_->removeCollisionObject(&record->object);
        // An owner may outlive the backend; slot -1 makes its later lookups find no record.
        if (record && record->owner) record->owner->SetPhysicsSlot(-1);
    }
    for (auto& record : bodies_) {
        if (!record) continue;
        if (record->inWorld) world_->removeRigidBody(&record->body);
        if (record->owner) record->owner->SetPhysicsSlot(-1);
    }
}

void PhysicsBackend::ApplySettings() {
    syncNeeded_ = true;
    // Disabled colliders leave null entries behind, and the loop below uses each entry without a
    // check.
    CloseLiveHoles();
    world_->setGravity(ToBullet(settings_.gravity));
    for (BodyRecord* body : liveBodies_) {
        // Bullet's setGravity on the world passes over sleeping bodies and those flagged to ignore
        // it, so each live body gets its gravity here as well.
        ApplyBodyProps(*body);
        RefreshPairs(body->body);
    }
    for (ColliderRecord* record : liveColliders_) {
        if (record->objectInWorld) RefreshPairs(record->object);
        // The body's layer masks are combined from its members, so they are worked out again from
        // the settings at the next Sync.
        if (record->member) record->body->membersDirty = true;
    }
}

// The slot is just an index, and slots are reused. The owner check keeps a component with an
// outdated slot from reaching a record that now belongs to another.
ColliderRecord* PhysicsBackend::Record(const Collider& collider) const {
    const int slot = collider.physicsSlot();
    if (slot < 0 || static_cast<size_t>(slot) >= colliders_.size()) return nullptr;
    ColliderRecord* record = colliders_[static_cast<size_t>(slot)].get();
    return record && record->owner == &collider ? record : nullptr;
}

BodyRecord* PhysicsBackend::Record(const Rigidbody& body) const {
    const int slot = body.physicsSlot();
    if (slot < 0 || static_cast<size_t>(slot) >= bodies_.size()) return nullptr;
    BodyRecord* record = bodies_[static_cast<size_t>(slot)].get();
    return record && record->owner == &body ? record : nullptr;
}

// Searches from the collider's own object upwards, so the nearest live body wins. A disabled body
// does not end the search: the collider then belongs to the next live one above it.
BodyRecord* PhysicsBackend::FindBodyFor(const Collider& collider) const {
    for (Transform* t = collider.transform(); t; t = t->parent()) {
        if (auto* body = t->gameObject()->GetComponent<Rigidbody>()) {
            BodyRecord* record = Record(*body);
            if (record && record->live) return record;
        }
    }
    return nullptr;
}

Rigidbody* PhysicsBackend::AttachedBody(const Collider& collider) const {
    const ColliderRecord* record = Record(collider);
    if (record && record->live && record->body) return record->body->owner;
    // A live record whose binding is up to date and has no body is a static collider, which needs
    // no search.
    if (record && record->live && !record->bindingDirty) return nullptr;
    // The collider is not bound yet or is disabled, so the parents are searched without waiting
    // for a Sync.
    BodyRecord* body = FindBodyFor(collider);
    return body ? body->owner : nullptr;
}

// ---- colliders ----

void PhysicsBackend::ColliderEnabled(Collider& collider) {
    syncNeeded_ = true;
    ColliderRecord* record = Record(collider);
    if (!record) {
        uint32_t slot = 0;
        if (!freeColliders_.empty()) {
            slot = freeColliders_.back();
            freeColliders_.pop_back();
        } else {
            slot = static_cast<uint32_t>(colliders_.size());
            // Records are held by pointer because Bullet's user pointers and the live lists refer
            // to them, and those addresses must survive growth of this vector.
            colliders_.push_back(std::make_unique<ColliderRecord>());
        }
        record = colliders_[slot].get();
        record->owner = &collider;
        record->slot = static_cast<int>(slot);
        record->object.setUserPointer(record);
        record->object.setUserIndex(static_cast<int>(ObjectKind::Collider));
        collider.SetPhysicsSlot(static_cast<int>(slot));
        // Sync and SyncForQuery compare Transform::watchedChanges, so the transform has to be
        // watched from the start.
        collider.transform()->Watch();
        RoomForRecord();
    }
    if (record->live) return;
    record->live = true;
    record->bindingDirty = true;
    record->shapeDirty = true;
    // Makes the next SyncCollider place the object even if the transform's version happens to
    // match the stored one.
    record->versionKnown = false;
    record->isTrigger = collider.isTrigger();
    record->layer = collider.gameObject()->layer();
    record->liveIndex = static_cast<int>(liveColliders_.size());
    liveColliders_.push_back(record);
    bindingsDirty_ = true;
}

// Takes the collider out of the world at once but keeps its slot for the next enable. Calling it
// on a disabled collider does nothing.
void PhysicsBackend::ColliderDisabled(Collider& collider) {
    syncNeeded_ = true;
    ColliderRecord* record = Record(collider);
    if (!record || !record->live) return;
    record->live = false;
    // A generation number copied before this point no longer matches the record.
    ++record->generation;
    if (record->objectInWorld) {
        // Its pairs go with it.
        world_->removeCollisionObject(&record->object);
        record->objectInWorld = false;
    }
    Unlink(*record);
    record->bindingDirty = true;
    if (record->liveIndex >= 0) {
        // The entry is emptied, not erased, so this takes constant time and the other records'
        // liveIndex values stay right. CloseLiveHoles must run before the list is walked.
        liveColliders_[static_cast<size_t>(record->liveIndex)] = nullptr;
        record->liveIndex = -1;
        ++liveHoles_;
    }
}

void PhysicsBackend::CloseLiveHoles() {
    if (liveHoles_ == 0) return;
    // Each record learns its new place, which ColliderDisabled needs to empty the right entry.
    CloseHoles(liveColliders_, [](ColliderRecord& record, int place) { record.liveIndex = place; });
    liveHoles_ = 0;
}

void PhysicsBackend::ColliderDestroyed(Collider& collider) {
    ColliderRecord* record = Record(collider);
    if (!record) return;
    // Runs while the owner is still set, because the record is looked up through it.
    ColliderDisabled(collider);
    if (record->objectInWorld) {
        world_->removeCollisionObject(&record->object);
        record->objectInWorld = false;
    }
    record->owner = nullptr;
    ++record->generation;
    collider.SetPhysicsSlot(-1);
    // The record stays allocated for the next collider; it goes on the free list after its owner
    // is cleared, so it can be taken without a clash.
    freeColliders_.push_back(static_cast<uint32_t>(record->slot));
}

void PhysicsBackend::ColliderChanged(Collider& collider) {
    syncNeeded_ = true;
    ColliderRecord* record = Record(collider);
    if (!record || !record->live) return;
    record->shapeDirty = true;
    if (record->isTrigger != collider.isTrigger()) {
        record->isTrigger = collider.isTrigger();
        // Solid colliders are part of the body's shape while triggers have an object of their own,
        // so a switch needs a new binding.
        record->bindingDirty = true;
        bindingsDirty_ = true;
    }
    if (record->member && record->body) record->body->membersDirty = true;
}

// Removes the record from whichever of the body's two lists holds it. Losing a member also changes
// the body's shape, hence membersDirty; losing a follower does not.
void PhysicsBackend::Unlink(ColliderRecord& record) {
    BodyRecord* body = record.body;
    if (!body) return;
    if (record.member) {
        EraseValue(body->members, &record);
        body->membersDirty = true;
    } else {
        EraseValue(body->followers, &record);
    }
    record.body = nullptr;
    record.member = false;
}

void PhysicsBackend::AddObject(btCollisionObject& object, ColliderRecord& record) {
    // Triggers riding a body are static for Bullet too: WriteBack and SyncCollider move them, not
    // the solver.
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (record.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Set even when the object is already in the world, so a collider that changed between solid
    // and trigger gets the right flags.
    object.setCollisionFlags(flags);
    if (!record.objectInWorld) {
        object.setCollisionShape(record.shape.get());
        object.setWorldTransform(ColliderPoseFromTransform(record));
        world_->addCollisionObject(&object, -1, -1);
        record.objectInWorld = true;
    }
    // Static colliders sleep: they wake nothing, and their bounds are refreshed by the
    // sync when they move. Triggers riding a body stay awake so that Bullet tests them
    // against sleeping and static colliders too.
    object.forceActivationState(record.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

namespace {

template <class Array>
void RoomFor(Array& array, int count) {
    // Growing to at least double means that a run of new records does not reallocate each time:
    // capacity 100 asked for 101 becomes 200.
    if (array.capacity() < count) array.reserve(std::max(count, array.capacity() * 2));
}

}  // namespace

// Called when a record is set up for a collider or body, so that Bullet's lists grow then and not
// during a step.
void PhysicsBackend::RoomForRecord() {
    const int records = static_cast<int>(colliders_.size() + bodies_.size());
    // Entering the broadphase takes a proxy and a leaf and an inner node of its tree.
    ReserveBulletBlocks(sizeof(btDbvtProxy), 16, 1);
    ReserveBulletBlocks(sizeof(btDbvtNode), 16, 2);
    RoomFor(world_->getCollisionObjectArray(), records);
    RoomFor(world_->getNonStaticRigidBodies(), static_cast<int>(bodies_.size()));
    // The islands' union-find has an element per object in the world; sizing it keeps the room.
    btUnionFind& islands = world_->getSimulationIslandManager()->getUnionFind();
    if (islands.getNumElements() < records) {
        const int now = islands.getNumElements();
        islands.allocate(records);
        // allocate also sets the element count, so the old count is put back once the room exists.
        islands.allocate(now);
    }
    // A query's candidates are at most every object in the world.
    const auto objects = static_cast<size_t>(records);
    if (candidates_.capacity() < objects) candidates_.reserve(std::max(objects, candidates_.capacity() * 2));
}

// Decides how a collider appears in Bullet. A solid below a live body becomes a member, part of
// the body's shape with no object of its own. A trigger below a body becomes a follower, with its
// own object that is moved along. Without a body it is a plain static object.
void PhysicsBackend::Bind(ColliderRecord& record) {
    record.bindingDirty = false;
    BodyRecord* target = FindBodyFor(*record.owner);
    const bool wantMember = target && !record.isTrigger;
    if (record.shapeDirty || !record.shape.get()) {
        // Either way of appearing needs a built shape. This clears shapeDirty, so a member's body
        // learns of the change through membersDirty below.
        RebuildColliderShape(record, record.owner->transform()->lossyScale());
    }
    // Unlink is the only way out of a body's lists and clears record.body, so a record
    // still pointing at its target is already listed there.
    if (record.body != target || record.member != wantMember) {
        Unlink(record);
        record.body = target;
        record.member = wantMember;
        if (wantMember) {
            target->members.push_back(&record);
        } else if (target) {
            target->followers.push_back(&record);
        }
    }
    record.versionKnown = false;
    if (wantMember) {
        if (record.objectInWorld) {
            RemovePairs(record.object);
            // The body now stands for this collider; leaving its own object in the world would
            // make it collide twice.
            world_->removeCollisionObject(&record.object);
            record.objectInWorld = false;
        }
        target->membersDirty = true;
        return;
    }
    AddObject(record.object, record);
    // versionKnown was cleared above, so this sets the pose and bounds even if the transform has
    // not moved.
    SyncCollider(record);
    // Comes last, so the filter judges the pairs with the new body, flags and position.
    RefreshPairs(record.object);
}

void PhysicsBackend::RebuildColliderShape(ColliderRecord& record, const Vector3& scale) {
    record.desc = record.owner->shape();
    record.center = record.owner->center();
    record.scale = scale;
    btConvexShape* shape = record.shape.Build(record.desc, scale);
    // Build may hand back a different shape object, and one already in the world must not keep the
    // old pointer. Outside the world AddObject sets it.
    if (record.objectInWorld && record.object.getCollisionShape() != shape) record.object.setCollisionShape(shape);
    record.shapeDirty = false;
}

// The pose carries position and rotation alone; the scale is already built into the shape. The
// origin is the collider's centre, not the transform's position.
btTransform PhysicsBackend::ColliderPoseFromTransform(const ColliderRecord& record) const {
    const Transform& transform = *record.owner->transform();
    return Pose(transform.TransformPoint(record.center), transform.rotation());
}

btTransform PhysicsBackend::ColliderWorldPose(const ColliderRecord& record) const {
    // A member's own object is out of the world and not kept up to date, so its pose comes from
    // the body: a body at x 10 and a local offset of 2 give 12.
    if (record.member && record.body) return record.body->body.getWorldTransform() * record.localToBody;
    return record.object.getWorldTransform();
}

Primitive PhysicsBackend::WorldPrimitive(const ColliderRecord& record) const {
    // A copy that supplies the type and the scaled sizes; its centre and rotation are replaced by
    // the world pose.
    Primitive primitive = record.shape.local();
    const btTransform pose = ColliderWorldPose(record);
    primitive.center = ToEngine(pose.getOrigin());
    primitive.rotation = ToEngine(pose.getRotation());
    return primitive;
}

void PhysicsBackend::SyncCollider(ColliderRecord& record) {
    const Transform& transform = *record.owner->transform();
    // The usual way out for colliders that stand still; after this line there is a real change to
    // pass to Bullet.
    if (!record.shapeDirty && record.versionKnown && transform.version() == record.transformVersion) return;
    const Vector3 scale = transform.lossyScale();
    if (record.shapeDirty || scale != record.scale) RebuildColliderShape(record, scale);
    record.object.setWorldTransform(ColliderPoseFromTransform(record));
    // The world does not refresh the bounds of static objects by itself here, so a moved one would
    // keep colliding at its old place without this.
    if (record.objectInWorld) world_->updateSingleAabb(&record.object);
    record.transformVersion = transform.version();
    record.versionKnown = true;
}

// ---- bodies ----

void PhysicsBackend::BodyEnabled(Rigidbody& rigidbody) {
    syncNeeded_ = true;
    BodyRecord* record = Record(rigidbody);
    if (!record) {
        uint32_t slot = 0;
        if (!freeBodies_.empty()) {
            slot = freeBodies_.back();
            freeBodies_.pop_back();
        } else {
            slot = static_cast<uint32_t>(bodies_.size());
            bodies_.push_back(std::make_unique<BodyRecord>());
        }
        record = bodies_[slot].get();
        record->owner = &rigidbody;
        record->slot = static_cast<int>(slot);
        // A reused record may come from a kinematic body. Clearing this along with the flags below
        // lets ApplyBodyProps notice a kinematic owner as a change.
        record->kinematic = false;
        btRigidBody& body = record->body;
        body.setUserPointer(record);
        body.setUserIndex(static_cast<int>(ObjectKind::Body));
        // Added as a dynamic body so that Bullet lists it among the moving ones; the
        // kinematic switch then works both ways without re-adding.
        body.setCollisionFlags(0);
        body.setCollisionShape(&record->empty);
        body.setMassProps(1.0f, btVector3(0.1f, 0.1f, 0.1f));
        rigidbody.SetPhysicsSlot(static_cast<int>(slot));
        rigidbody.transform()->Watch();
        RoomForRecord();
    }
    if (record->live) return;
    record->live = true;
    record->membersDirty = true;
    record->versionKnown = false;
    btRigidBody& body = record->body;
    const btTransform pose = TransformPose(*rigidbody.transform());
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from this earlier pose, so a stale one would show
    // as a huge jump.
    body.setInterpolationWorldTransform(pose);
    // Before ApplyBodyProps, because addRigidBody may write the world's gravity into the body, and
    // refreshing pairs needs a broadphase proxy.
    AddBodyToWorld(*record);
    body.clearForces();
    body.forceActivationState(ACTIVE_TAG);
    ApplyBodyProps(*record);
    // After ApplyBodyProps, which zeroes the velocities when the kinematic state switches.
    body.setLinearVelocity(ToBullet(rigidbody.pendingVelocity()));
    body.setAngularVelocity(ToBullet(rigidbody.pendingAngularVelocity()));
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    // From now on Velocity reads the Bullet body, so the stored values have served their purpose.
    rigidbody.ClearPendingVelocities();
    liveBodies_.push_back(record);
    // Colliders below it now belong to it.
    CloseLiveHoles();
    for (ColliderRecord* collider : liveColliders_) {
        if (collider->owner->transform()->IsChildOf(rigidbody.transform())) {
            collider->bindingDirty = true;
            bindingsDirty_ = true;
        }
    }
}

// Takes the body out of the world and frees its colliders to find another one. Velocities are
// zeroed, so a later enable starts from the pending values.
void PhysicsBackend::BodyDisabled(Rigidbody& rigidbody) {
    syncNeeded_ = true;
    BodyRecord* record = Record(rigidbody);
    if (!record || !record->live) return;
    record->live = false;
    ++record->generation;
    btRigidBody& body = record->body;
    RemovePairs(body);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    body.forceActivationState(DISABLE_SIMULATION);
    // The links are cleared here and not through Unlink, which would erase from the list being
    // walked.
    for (ColliderRecord* member : record->members) {
        member->body = nullptr;
        member->member = false;
        // At the next Sync, Bind attaches the collider to a live body further up or makes it
        // static.
        member->bindingDirty = true;
    }
    for (ColliderRecord* follower : record->followers) {
        follower->body = nullptr;
        follower->bindingDirty = true;
    }
    record->members.clear();
    record->followers.clear();
    record->membersDirty = true;
    EraseValue(liveBodies_, record);
    bindingsDirty_ = true;
    RemoveBodyFromWorld(*record);
}

void PhysicsBackend::AddBodyToWorld(BodyRecord& record) {
    if (record.inWorld) return;
    btRigidBody& body = record.body;
    // Added as a moving body so that Bullet lists it among the moving ones (a kinematic
    // body's zero mass marks it static); the kinematic switch then works both ways
    // without adding it again.
    const int flags = body.getCollisionFlags();
    body.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
    world_->addRigidBody(&body, -1, -1);
    // The saved flags go back at once; the change was needed just while addRigidBody chose its
    // list.
    body.setCollisionFlags(flags);
    record.inWorld = true;
}

void PhysicsBackend::RemoveBodyFromWorld(BodyRecord& record) {
    if (!record.inWorld) return;
    world_->removeRigidBody(&record.body);
    record.inWorld = false;
}

void PhysicsBackend::BodyDestroyed(Rigidbody& rigidbody) {
    BodyRecord* record = Record(rigidbody);
    if (!record) return;
    BodyDisabled(rigidbody);
    RemoveBodyFromWorld(*record);
    record->owner = nullptr;
    ++record->generation;
    rigidbody.SetPhysicsSlot(-1);
    // The record is kept for reuse, and with no owner Record cannot match it to the old component.
    freeBodies_.push_back(static_cast<uint32_t>(record->slot));
}

// A disabled body needs nothing here, since BodyEnabled applies all properties again.
void PhysicsBackend::BodyChanged(Rigidbody& rigidbody) {
    syncNeeded_ = true;
    BodyRecord* record = Record(rigidbody);
    if (record && record->live) ApplyBodyProps(*record);
}

// Null while the body is disabled, so callers must check. The pointer stays usable for as long as
// the record is live.
btRigidBody* PhysicsBackend::LiveBody(const Rigidbody& rigidbody) {
    BodyRecord* record = Record(rigidbody);
    return record && record->live ? &record->body : nullptr;
}

Vector3 PhysicsBackend::Velocity(const Rigidbody& rigidbody) const {
    const BodyRecord* record = Record(rigidbody);
    // While disabled, the velocity lives in the component; BodyEnabled hands it to Bullet.
    if (!record || !record->live) return rigidbody.pendingVelocity();
    return ToEngine(record->body.getLinearVelocity());
}

Vector3 PhysicsBackend::AngularVelocity(const Rigidbody& rigidbody) const {
    const BodyRecord* record = Record(rigidbody);
    if (!record || !record->live) return rigidbody.pendingAngularVelocity();
    return ToEngine(record->body.getAngularVelocity());
}

bool PhysicsBackend::IsSleeping(const Rigidbody& rigidbody) const {
    const BodyRecord* record = Record(rigidbody);
    if (!record || !record->live) return false;
    return record->body.getActivationState() == ISLAND_SLEEPING;
}

// Reads record.kinematic and the current collision shape, so both must be up to date before the
// call.
void PhysicsBackend::UpdateMassProps(BodyRecord& record) {
    btRigidBody& body = record.body;
    if (record.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        // Bullet treats zero mass as immovable, so a dynamic body gets a small lower bound.
        const float mass = std::max(record.owner->mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = body.getCollisionShape();
        if (shape == &record.empty) {
            // An empty shape has no size to derive inertia from; a mass of 2 gets 0.2 on each
            // axis, so torques still have a finite effect.
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
    }
    // The world-space tensor depends on the local inertia just set and on the body's rotation.
    body.updateInertiaTensor();
}

// Copies all settings of the component into the Bullet body. It can be called again at any time:
// the part that resets motion runs just when the kinematic state changes.
void PhysicsBackend::ApplyBodyProps(BodyRecord& record) {
    const Rigidbody& rigidbody = *record.owner;
    btRigidBody& body = record.body;
    const bool kinematic = rigidbody.isKinematic();
    if (kinematic != record.kinematic) {
        int flags = body.getCollisionFlags();
        flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                          : (flags & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        body.setCollisionFlags(flags);
        // Either way the body starts at rest: a kinematic body's velocity was derived
        // from its moves and means nothing to the simulation.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.clearForces();
        // Set before the pairs are refreshed and the mass is worked out, since UpdateMassProps
        // reads it and the filter should see the new state.
        record.kinematic = kinematic;
        RemovePairs(body);
        RefreshPairs(body);
        // Triggers riding the body have objects and pairs of their own, so refreshing the body
        // alone would miss them.
        for (ColliderRecord* follower : record.followers) RefreshPairs(follower->object);
    }
    UpdateMassProps(record);
    if (kinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    const int bodyFlags = body.getFlags();
    if (rigidbody.useGravity() && !kinematic) {
        // The flag decides whether the world may write its own gravity into the body, so it has to
        // agree with the value set next to it.
        body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(settings_.gravity));
    } else {
        body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(DampingFor(rigidbody.drag(), fixedDeltaTime_), DampingFor(rigidbody.angularDrag(), fixedDeltaTime_));
    const RigidbodyConstraints c = rigidbody.constraints();
    body.setLinearFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                                   HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                                   HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f));
    body.setAngularFactor(btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f));
    if (rigidbody.collisionDetectionMode() != CollisionDetectionMode::Discrete) {
        // Used while the body has no colliders to measure.
        float smallest = 0.05f;
        if (!record.members.empty()) {
            smallest = std::numeric_limits<float>::max();
            for (const ColliderRecord* member : record.members) {
                smallest = std::min(smallest, member->shape.smallestHalfExtent());
            }
        }
        // Sweep whenever a step moves the body by more than its own half size.
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.9f);
    } else {
        // Zero turns Bullet's sweep off for discrete bodies.
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    if (kinematic) {
        // forceActivationState is needed in both branches, because the plain setter refuses to
        // leave the two DISABLE states.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.getActivationState() == DISABLE_DEACTIVATION || body.getActivationState() == DISABLE_SIMULATION) {
        // A body that was kinematic or disabled becomes able to move and to fall asleep again.
        body.forceActivationState(ACTIVE_TAG);
    }
}

// Combines the members into one collision shape, with their offsets and layer masks, then
// refreshes everything that depends on it. SyncBody calls it when membersDirty is set.
void PhysicsBackend::RebuildBodyShape(BodyRecord& record) {
    record.membersDirty = false;
    btRigidBody& body = record.body;
    const Transform& bodyTransform = *record.owner->transform();
    const btTransform toBody = TransformPose(bodyTransform).inverse();
    record.layerBits = 0;
    record.collidesWith = 0;
    for (ColliderRecord* member : record.members) {
        if (member->shapeDirty) RebuildColliderShape(*member, member->owner->transform()->lossyScale());
        // With a body at x 10 and a collider at x 12, both unrotated, the offset is 2; multiplying
        // the body's pose by it gives the collider's world pose back.
        member->localToBody = toBody * ColliderPoseFromTransform(*member);
        member->transformVersion = member->owner->transform()->version();
        member->versionKnown = true;
        // Members on layers 0 and 3 give 1 | 8 = 9. The layer must be within 0 to 31 for the
        // shift.
        record.layerBits |= 1u << member->layer;
        // A union: the body can meet a layer if at least one of its members can.
        record.collidesWith |= settings_.CollisionMask(member->layer);
    }
    btCollisionShape* shape = &record.empty;
    if (record.members.size() == 1 && record.members[0]->owner->gameObject() == record.owner->gameObject() &&
        record.members[0]->center == Vector3(0.0f)) {
        // One collider at the body's origin: its own shape, no compound around it.
        shape = record.members[0]->shape.get();
    } else if (!record.members.empty()) {
        while (record.compound.getNumChildShapes() > 0) {
            // Children are taken from the end, so none of the others has to move.
            record.compound.removeChildShapeByIndex(record.compound.getNumChildShapes() - 1);
        }
        for (ColliderRecord* member : record.members) record.compound.addChildShape(member->localToBody, member->shape.get());
        // Adding children widens the bounds and removing them does not shrink them, so they are
        // measured afresh.
        record.compound.recalculateLocalAabb();
        shape = &record.compound;
    }
    if (body.getCollisionShape() != shape) {
        // Cached pair algorithms were chosen for the old shape's type and must not run on the new
        // one.
        RemovePairs(body);
        body.setCollisionShape(shape);
    }
    // Inertia and the sweep sizes depend on the shape and the members, so they are worked out
    // after both are in place.
    ApplyBodyProps(record);
    RefreshPairs(body);
}

// Brings one body in line with its transform before a step. Moves, scale changes and shifted child
// colliders are detected first; the shape is then rebuilt at most once, however many of them
// apply.
void PhysicsBackend::SyncBody(BodyRecord& record) {
    btRigidBody& body = record.body;
    const Transform& transform = *record.owner->transform();
    if (!record.versionKnown || transform.version() != record.transformVersion) {
        const Vector3 scale = transform.lossyScale();
        if (scale != record.scale) {
            record.scale = scale;
            // The scale is built into each shape, so a new scale means new shapes, not just new
            // offsets.
            for (ColliderRecord* member : record.members) member->shapeDirty = true;
            record.membersDirty = true;
        }
        const btTransform pose = TransformPose(transform);
        // A changed version can still mean the same pose; skipping it avoids waking a sleeping
        // body for nothing.
        if (!SamePose(pose, body.getWorldTransform())) {
            // A kinematic body's step velocity comes from the last step's pose to this one;
            // a dynamic body set by its transform is teleported there.
            body.setWorldTransform(pose);
            if (!record.kinematic) {
                body.setInterpolationWorldTransform(pose);
                // A sleeping body that is teleported would otherwise hang at its new place.
                body.activate(true);
            }
            world_->updateSingleAabb(&body);
        }
        for (const ColliderRecord* member : record.members) {
            // A collider on the body's own object moves with it, so its offset cannot change here.
            if (member->owner->gameObject() == record.owner->gameObject()) continue;
            const Transform& child = *member->owner->transform();
            if (member->versionKnown && child.version() == member->transformVersion) continue;
            const btTransform local = pose.inverse() * ColliderPoseFromTransform(*member);
            // A child carried along by the body has a new version but the same offset; just a real
            // shift forces a rebuild.
            if (!SamePose(local, member->localToBody)) record.membersDirty = true;
        }
        record.transformVersion = transform.version();
        record.versionKnown = true;
    }
    for (const ColliderRecord* member : record.members) {
        if (member->shapeDirty) record.membersDirty = true;
    }
    if (record.membersDirty) RebuildBodyShape(record);
    // Saved now because the solver changes the velocity during the step. SyncBody runs for each
    // live body in Sync, so the value is the one from before the step.
    record.preStepVelocity = record.kinematic ? Vector3(0.0f) : ToEngine(body.getLinearVelocity());
}

// ---- pairs ----

void PhysicsBackend::RemovePairs(btCollisionObject& object) {
    if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
        broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
    }
}

void PhysicsBackend::RefreshPairs(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    RemovePairs(object);
    // Moving the proxy away and back makes the broadphase test it against everything
    // again, through the filter, with the record's new state.
    broadphase_->setAabb(proxy, kFarAway, kFarAway + btVector3(1, 1, 1), dispatcher_.get());
    // The real bounds return, and the broadphase finds the pairs around the object again.
    world_->updateSingleAabb(&object);
}

// ---- step ----

void PhysicsBackend::SyncForQuery() {
    // Lets queries see changes made since the last Sync without paying for a full one when nothing
    // has changed.
    if (syncNeeded_ || liveHoles_ > 0 || bindingsDirty_ || Transform::watchedChanges() != syncedChanges_) Sync();
}

// Brings Bullet up to date in a fixed order: layers, then bindings, then bodies, then free
// colliders. Bindings come before bodies because SyncBody builds shapes from the member lists that
// Bind fills.
void PhysicsBackend::Sync() {
    syncNeeded_ = false;
    syncedChanges_ = Transform::watchedChanges();
    // The loops below use each entry without a null check.
    CloseLiveHoles();
    for (size_t i = 0; i < liveColliders_.size(); ++i) {
        ColliderRecord& record = *liveColliders_[i];
        const int layer = record.owner->gameObject()->layer();
        if (layer == record.layer) continue;
        record.layer = layer;
        if (record.member && record.body) {
            // The rebuild in SyncBody combines the layer masks and refreshes the pairs, so a
            // member needs no refresh of its own.
            record.body->membersDirty = true;
        } else if (record.objectInWorld) {
            RefreshPairs(record.object);
        }
    }
    if (bindingsDirty_) {
        bindingsDirty_ = false;
        for (size_t i = 0; i < liveColliders_.size(); ++i) {
            if (liveColliders_[i]->bindingDirty) Bind(*liveColliders_[i]);
        }
    }
    for (size_t i = 0; i < liveBodies_.size(); ++i) SyncBody(*liveBodies_[i]);
    for (size_t i = 0; i < liveColliders_.size(); ++i) {
        // Members are covered by their body's shape; static colliders and followers have objects
        // to place.
        if (!liveColliders_[i]->member) SyncCollider(*liveColliders_[i]);
    }
}

// Copies the simulated poses into the transforms and stores the resulting versions, so that the
// next Sync does not take these writes for moves made by the game.
void PhysicsBackend::WriteBack() {
    for (BodyRecord* record : liveBodies_) {
        btRigidBody& body = record->body;
        // Kinematic bodies are driven by their transform, not the other way round, and sleeping
        // bodies have not moved.
        if (record->kinematic || !body.isActive()) continue;
        const btTransform& pose = body.getWorldTransform();
        Transform& transform = *record->owner->transform();
        transform.SetPositionAndRotation(ToEngine(pose.getOrigin()), ToEngine(pose.getRotation()));
        record->transformVersion = transform.version();
        for (ColliderRecord* follower : record->followers) {
            // Setting the body's transform has carried the trigger's transform along, so its
            // object catches up within the same step.
            follower->object.setWorldTransform(ColliderPoseFromTransform(*follower));
            world_->updateSingleAabb(&follower->object);
            follower->transformVersion = follower->owner->transform()->version();
        }
        for (ColliderRecord* member : record->members) {
            // Children moved with the body and got new versions, though their offsets are
            // unchanged.
            member->transformVersion = member->owner->transform()->version();
        }
    }
}

void PhysicsBackend::Step(float deltaTime) {
    // The isfinite test also catches NaN, which passes the first comparison.
    if (deltaTime <= 0.0f || !std::isfinite(deltaTime)) return;
    if (deltaTime != fixedDeltaTime_) {
        fixedDeltaTime_ = deltaTime;
        // Damping is derived from the step length, so the old values would slow bodies at the
        // wrong rate.
        for (BodyRecord* body : liveBodies_) ApplyBodyProps(*body);
    }
    Sync();
    // Zero substeps makes Bullet advance by exactly deltaTime in one step, without splitting or
    // saving up time.
    world_->stepSimulation(deltaTime, 0);
    // Comes before Gather and Dispatch, so the transforms already hold this step's poses when
    // those run.
    WriteBack();
    Gather();
    Dispatch();
}

}  // namespace brakmoor
