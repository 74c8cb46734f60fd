/*
 * Builds test scenes in code and logs what happens in them. A test calls MakeObject first and
 * hands the returned object to an Add function, which gives it a shape; the object only gets a
 * Rigidbody if the requested kind is not None. EventRecorder callbacks append to one shared event
 * list, so their order is kept across kinds, and Count searches that list afterwards.
 */
#include "tests/engine/physics/physics_test_support.h"

#include "engine/core/transform.h"

#include <algorithm>

namespace brakmoor::physics_test {

const char* BodyKindName(BodyKind kind) {
    switch (kind) {
        case BodyKind::None:
            return "Static";
        case BodyKind::Kinematic:
            return "Kinematic";
        case BodyKind::Dynamic:
            return "Dynamic";
    }
    // Reached only by a value outside the enum, since the switch covers each enumerator.
    return "?";
}

void EventRecorder::OnTriggerEnter(Collider& other) {
    ++enters;
    events.push_back({"enter", other.gameObject()->name()});
}

void EventRecorder::OnTriggerExit(Collider& other) {
    ++exits;
    events.push_back({"exit", other.gameObject()->name()});
}

void EventRecorder::OnCollisionEnter(const Collision& collision) {
    ++collisions;
    events.push_back({"collision", collision.gameObject()->name()});
    collisionObject = collision.gameObject()->name();
    collisionCollider = collision.collider()->gameObject()->name();
    contactCount = collision.contactCount();
    relativeVelocity = collision.relativeVelocity();
    // Contact 0 exists only when the count is above zero. Without contacts, firstPoint and
    // firstNormal keep the values of an earlier collision, so check contactCount before reading
    // them.
    if (contactCount > 0) {
        firstPoint = collision.GetContact(0).point;
        firstNormal = collision.GetContact(0).normal;
    }
}

int EventRecorder::Count(const std::string& kind, const std::string& other) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const RecordedEvent& event) {
        // An empty name matches events from whichever object, so Count("enter", "") gives the
        // total of enter events.
        return event.kind == kind && (other.empty() || event.other == other);
    }));
}

GameObject* MakeObject(const std::string& name, const Vector3& position, BodyKind body, bool gravity) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    if (body != BodyKind::None) {
        auto* rigidbody = object->AddComponent<Rigidbody>();
        rigidbody->SetUseGravity(gravity);
        rigidbody->SetIsKinematic(body == BodyKind::Kinematic);
    }
    return object;
}

BoxCollider* AddBox(GameObject* object, const Vector3& size, bool trigger) {
    auto* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

SphereCollider* AddSphere(GameObject* object, float radius, bool trigger) {
    auto* sphere = object->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return sphere;
}

CapsuleCollider* AddCapsule(GameObject* object, float radius, float height, bool trigger) {
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    capsule->SetIsTrigger(trigger);
    return capsule;
}

}  // namespace brakmoor::physics_test
