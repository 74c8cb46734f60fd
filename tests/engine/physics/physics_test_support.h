#pragma once
// Building blocks for physics tests: bodies and colliders made in code, and a component
// that records every physics callback its object hears.

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include <string>
#include <vector>

namespace brakmoor::physics_test {

enum class BodyKind { None, Kinematic, Dynamic };
const char* BodyKindName(BodyKind kind);

struct RecordedEvent {
    std::string kind;   // "enter", "exit", "collision"
    std::string other;  // the other collider's object name
};

class EventRecorder : public Component {
    BRAKMOOR_REFLECT(EventRecorder)
public:
    std::vector<RecordedEvent> events;
    int enters = 0;
    int exits = 0;
    int collisions = 0;
    // Copies of the last collision.
    std::string collisionObject;
    std::string collisionCollider;
    Vector3 firstPoint{0.0f};
    Vector3 firstNormal{0.0f};
    Vector3 relativeVelocity{0.0f};
    int contactCount = 0;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
    int Count(const std::string& kind, const std::string& other) const;
};
BRAKMOOR_COMPONENT(EventRecorder)

// An object at position with a body of the kind (no gravity unless asked).
GameObject* MakeObject(const std::string& name, const Vector3& position, BodyKind body, bool gravity = false);
BoxCollider* AddBox(GameObject* object, const Vector3& size, bool trigger = false);
SphereCollider* AddSphere(GameObject* object, float radius, bool trigger = false);
CapsuleCollider* AddCapsule(GameObject* object, float radius, float height, bool trigger = false);

}  // namespace brakmoor::physics_test
