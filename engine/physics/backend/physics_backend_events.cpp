// Pair rules, contact gathering after the step, and callback delivery.

#include "engine/core/game_object.h"
#include "engine/physics/backend/bullet_convert.h"
#include "engine/physics/backend/physics_backend.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace brakmoor {

using namespace physics_detail;

namespace {

// Solid contacts count from this separation on, so resting bodies keep touching.
constexpr float kContactOffset = 0.01f;

// One side of a candidate pair, reduced to what the pair rules need, so a lone collider and a
// whole body are judged alike. The defaults describe a side that never pairs: a null object, or
// one whose user index is neither kind, stays not live and is refused.
struct Side {
    bool live = false;
    const BodyRecord* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    uint32_t layers = 0;
    uint32_t collides = 0;
};

// Finds the collider behind one contact point. A collider's own object names it directly. For a
// body the child index is only meaningful while the compound is its shape; with any other shape
// the first member is taken. The index goes straight into members, so members must keep the order
// of the compound's children. Null means no collider can be named, and callers have to check for
// it.
ColliderRecord* ResolveCollider(const btCollisionObject* object, int childIndex) {
    switch (static_cast<ObjectKind>(object->getUserIndex())) {
        case ObjectKind::Collider:
            return static_cast<ColliderRecord*>(object->getUserPointer());
        case ObjectKind::Body: {
            auto* body = static_cast<BodyRecord*>(object->getUserPointer());
            if (body->members.empty()) return nullptr;
            if (body->body.getCollisionShape() != &body->compound) return body->members[0];
            if (childIndex < 0 || static_cast<size_t>(childIndex) >= body->members.size()) return nullptr;
            return body->members[static_cast<size_t>(childIndex)];
        }
    }
    return nullptr;
}

// A kinematic body, a body that is not live and a collider without a body all count as not dynamic
// here.
bool IsDynamic(const ColliderRecord& record) { return record.body && record.body->live && !record.body->kinematic; }

}  // namespace

// Decides from the records alone whether two Bullet objects may form a pair. For a body the layers
// are unions over its members, so this is a coarse test: with members on layers 2 and 5 the bits
// are 0x24, and the pair passes if either layer is accepted. Gather repeats the rules for the two
// colliders that really touch.
bool PhysicsBackend::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    auto describe = [this](const btCollisionObject* object) {
        Side side;
        if (!object) return side;
        switch (static_cast<ObjectKind>(object->getUserIndex())) {
            case ObjectKind::Collider: {
                const auto* record = static_cast<const ColliderRecord*>(object->getUserPointer());
                side.live = record->live && record->owner;
                side.body = record->body;
                side.trigger = record->isTrigger;
                side.dynamic = IsDynamic(*record);
                // The shift needs a layer from 0 to 31, as the masks have 32 bits.
                side.layers = 1u << record->layer;
                side.collides = settings_.CollisionMask(record->layer);
                break;
            }
            case ObjectKind::Body: {
                const auto* record = static_cast<const BodyRecord*>(object->getUserPointer());
                side.live = record->live && !record->members.empty();
                side.body = record;
                side.dynamic = !record->kinematic;
                side.layers = record->layerBits;
                side.collides = record->collidesWith;
                break;
            }
        }
        return side;
    };
    const Side first = describe(a);
    const Side second = describe(b);
    if (!first.live || !second.live) return false;
    // Parts of one body never pair with each other, nor with triggers riding on it. The null check
    // matters: without it two colliders that both lack a body would count as the same body.
    if (first.body && first.body == second.body) return false;
    if (!(first.layers & second.collides) || !(second.layers & first.collides)) return false;
    // A trigger pair needs a body on either side, and a kinematic one is enough. A solid pair
    // needs a dynamic side, so kinematic against static or against kinematic is refused.
    if (first.trigger || second.trigger) return first.body || second.body;
    return first.dynamic || second.dynamic;
}

// Tells whether a stored slot and generation still name the same life of a collider. Slots are
// reused, so the slot alone proves nothing: a pair stored with generation 4 fails once the record
// has moved on to 5.
bool PhysicsBackend::Valid(uint32_t slot, uint32_t generation) const {
    if (slot >= colliders_.size()) return false;
    const ColliderRecord& record = *colliders_[slot];
    return record.owner && record.live && record.generation == generation;
}

// Turns Bullet's contact points into a sorted list of touching pairs, then compares it with the
// list of the previous step to fill events_. It runs no callbacks itself; Dispatch does that from
// the finished list, so component code cannot disturb the walk over the manifolds.
void PhysicsBackend::Gather() {
    current_.clear();
    contacts_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        // Points of one manifold nearly always name the same pair: check it once.
        const ColliderRecord* checkedFirst = nullptr;
        const ColliderRecord* checkedSecond = nullptr;
        bool checkedOk = false;
        bool checkedTrigger = false;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderRecord* first = ResolveCollider(manifold->getBody0(), point.m_index0);
            ColliderRecord* second = ResolveCollider(manifold->getBody1(), point.m_index1);
            // Two unresolved sides equal the initial nulls and skip this block, which is fine
            // because checkedOk starts out false.
            if (first != checkedFirst || second != checkedSecond) {
                checkedFirst = first;
                checkedSecond = second;
                checkedOk = first && second && first != second && first->live && second->live &&
                            !(first->body && first->body == second->body) &&
                            settings_.Collides(first->layer, second->layer);
                checkedTrigger = checkedOk && (first->isTrigger || second->isTrigger);
                if (checkedOk) {
                    checkedOk = checkedTrigger ? (first->body || second->body) : (IsDynamic(*first) || IsDynamic(*second));
                }
            }
            if (!checkedOk) continue;
            const bool trigger = checkedTrigger;
            // A fast body is stopped short of its contact (continuous detection, or the
            // solver's look-ahead): a solid point the solver pushed on is a touch too, or
            // it bounces off with nobody told.
            const bool touching = trigger ? point.getDistance() <= 0.0f
                                          : point.getDistance() <= kContactOffset || point.getAppliedImpulse() > 0.0f;
            // For example, a point 0.004 apart counts as a touch between solids but not for a
            // trigger, which needs a distance of zero or less.
            if (!touching) continue;
            // Ordering by slot gives a pair the same identity whichever object Bullet lists first.
            // With slots 7 and 3 the sides are swapped, so A is slot 3, and the points and the
            // normal below have to be swapped along with them.
            const bool swap = first->slot > second->slot;
            ColliderRecord& a = swap ? *second : *first;
            ColliderRecord& b = swap ? *first : *second;
            PairContact contact;
            // Bullet's normal points from body 1 toward body 0.
            const Vector3 normal = ToEngine(point.m_normalWorldOnB);
            contact.pointOnA = ToEngine(swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
            contact.pointOnB = ToEngine(swap ? point.getPositionWorldOnA() : point.getPositionWorldOnB());
            contact.normalTowardA = swap ? -normal : normal;
            contact.distance = point.getDistance();
            const auto slotA = static_cast<uint32_t>(a.slot);
            const auto slotB = static_cast<uint32_t>(b.slot);
            // A pair's contacts must lie in one unbroken run of contacts_, so only the newest pair
            // can be extended. Points beyond kMaxContacts are dropped, but the pair still counts
            // as touching.
            if (!current_.empty()) {
                TouchPair& last = current_.back();
                if (last.slotA == slotA && last.slotB == slotB && last.genA == a.generation &&
                    last.genB == b.generation && last.contactBegin + last.contactCount == contacts_.size()) {
                    if (last.contactCount < static_cast<uint32_t>(Collision::kMaxContacts)) {
                        contacts_.push_back(contact);
                        ++last.contactCount;
                    }
                    continue;
                }
            }
            TouchPair pair;
            pair.slotA = slotA;
            pair.genA = a.generation;
            pair.slotB = slotB;
            pair.genB = b.generation;
            pair.trigger = trigger;
            pair.contactBegin = static_cast<uint32_t>(contacts_.size());
            pair.contactCount = 1;
            // A collider without a body counts as standing still. If A falls at (0, -5, 0) onto
            // such a collider, the relative velocity is (0, -5, 0); DeliverTo negates it when B is
            // the receiver.
            const Vector3 velocityA = a.body ? a.body->preStepVelocity : Vector3(0.0f);
            const Vector3 velocityB = b.body ? b.body->preStepVelocity : Vector3(0.0f);
            pair.relativeVelocity = velocityA - velocityB;
            contacts_.push_back(contact);
            current_.push_back(pair);
        }
    }
    // The merge below needs both lists sorted and free of duplicates. Several manifolds can name
    // one pair; a single entry survives, with its own run of contacts. Sorting moves only the
    // pairs, so their indices into contacts_ stay right.
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const TouchPair& x, const TouchPair& y) { return x.SameAs(y); }),
                   current_.end());

    events_.clear();
    // Walks both sorted lists together. With previous (1,4), (2,3) and current (1,4), (2,5), the
    // first pair is in both and stays silent, (2,3) has ended and (2,5) has begun. A collider that
    // came back has a new generation, so its old pair is seen as ended and its new one as begun.
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i] < current_[j])) {
            const TouchPair& ended = previous_[i++];
            // A side that was deactivated or destroyed meanwhile has a new generation or is
            // gone: no exit for it.
            if (ended.trigger && Valid(ended.slotA, ended.genA) && Valid(ended.slotB, ended.genB)) {
                events_.push_back({EventKind::TriggerExit, ended});
            }
        } else if (i == previous_.size() || current_[j] < previous_[i]) {
            const TouchPair& began = current_[j++];
            events_.push_back({began.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, began});
        } else {
            ++i;
            ++j;
        }
    }
    // The events hold copies of their pairs, so swapping is harmless to them. The old list becomes
    // scratch that the next Gather clears.
    previous_.swap(current_);
}

void PhysicsBackend::Dispatch() {
    dispatching_ = true;
    for (size_t e = 0; e < events_.size(); ++e) {
        // The event is copied because the callbacks may run any component code. Side A hears it
        // first; B's delivery checks both sides anew, so it is dropped if A's callbacks ended
        // either life.
        const PhysicsEvent event = events_[e];
        Deliver(event.kind, event.pair, true);
        Deliver(event.kind, event.pair, false);
    }
    dispatching_ = false;
}

void PhysicsBackend::Deliver(EventKind kind, const TouchPair& pair, bool receiverIsA) {
    const uint32_t slot = receiverIsA ? pair.slotA : pair.slotB;
    const uint32_t generation = receiverIsA ? pair.genA : pair.genB;
    const uint32_t otherSlot = receiverIsA ? pair.slotB : pair.slotA;
    const uint32_t otherGeneration = receiverIsA ? pair.genB : pair.genA;
    if (!Valid(slot, generation) || !Valid(otherSlot, otherGeneration)) return;
    const ColliderRecord& receiver = *colliders_[slot];
    GameObject* own = receiver.owner->gameObject();
    Ref<GameObject> bodyObject;
    // The body's object is held through a Ref before the first delivery, since those callbacks may
    // destroy it. When collider and body share an object it stays empty, so that object is not
    // told twice.
    if (receiver.body && receiver.body->owner->gameObject() != own) bodyObject = receiver.body->owner->gameObject();
    DeliverTo(own, kind, pair, receiverIsA);
    if (GameObject* body = bodyObject.Get()) DeliverTo(body, kind, pair, receiverIsA);
}

void PhysicsBackend::DeliverTo(GameObject* object, EventKind kind, const TouchPair& pair, bool receiverIsA) {
    const uint32_t slot = receiverIsA ? pair.slotA : pair.slotB;
    const uint32_t generation = receiverIsA ? pair.genA : pair.genB;
    const uint32_t otherSlot = receiverIsA ? pair.slotB : pair.slotA;
    const uint32_t otherGeneration = receiverIsA ? pair.genB : pair.genA;
    const Ref<GameObject> alive(object);
    if (kind == EventKind::CollisionEnter) {
        const ColliderRecord& other = *colliders_[otherSlot];
        // collision_ is one shared object, refilled for each receiver. contacts_ still belongs to
        // this step, because only collisions that began in it are delivered as CollisionEnter.
        collision_.Reset(other.owner, other.body ? other.body->owner : nullptr,
                         receiverIsA ? pair.relativeVelocity : -pair.relativeVelocity);
        for (uint32_t c = 0; c < pair.contactCount; ++c) {
            const PairContact& stored = contacts_[pair.contactBegin + c];
            ContactPoint contact;
            // The receiver gets the point on the other collider's surface and a normal pointing
            // toward itself, hence the sign change for B.
            contact.point = receiverIsA ? stored.pointOnB : stored.pointOnA;
            contact.normal = receiverIsA ? stored.normalTowardA : -stored.normalTowardA;
            contact.separation = stored.distance;
            contact.thisCollider = colliders_[slot]->owner;
            contact.otherCollider = other.owner;
            collision_.AddContact(contact);
        }
    }
    // Every component hears it, enabled or not (a contact is the object's, not one
    // component's); each call may change anything, so both sides are checked again
    // before the next one.
    for (int i = 0;; ++i) {
        if (!alive || !object->activeInHierarchy() || object->isDestroyPending()) return;
        if (!Valid(slot, generation) || !Valid(otherSlot, otherGeneration)) return;
        // Destroy is deferred to the end of the frame, but a doomed object hears no more events.
        if (colliders_[otherSlot]->owner->gameObject()->isDestroyPending()) return;
        // The count is read again each round because a callback may add or remove components.
        if (i >= object->componentCount()) return;
        Component* component = object->GetComponentAt(i);
        Collider& other = *colliders_[otherSlot]->owner;
        switch (kind) {
            case EventKind::TriggerEnter:
                component->OnTriggerEnter(other);
                break;
            case EventKind::TriggerExit:
                component->OnTriggerExit(other);
                break;
            case EventKind::CollisionEnter:
                component->OnCollisionEnter(collision_);
                break;
        }
    }
}

}  // namespace brakmoor
