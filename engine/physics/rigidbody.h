#pragma once
// A physics body. Dynamic bodies are moved by the simulation and write their pose back
// to the transform after every step; kinematic bodies follow their transform (set it in
// FixedUpdate) and push dynamic ones. The colliders on the object and its children that
// have no nearer body of their own make up its shape.
//
// A body on an inactive object is out of the simulation; it takes its transform's pose
// and starts at rest when the object is activated again (velocities set while it was
// inactive are kept). Switching to dynamic also starts at rest.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/data/field_traits.h"

#include <cstdint>

namespace brakmoor {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
BRAKMOOR_ENUM(ForceMode, Force, Acceleration, Impulse, VelocityChange)

// Any continuous mode sweeps the body between steps so that small fast bodies (bullets)
// do not pass through thin walls.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
BRAKMOOR_ENUM(CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative)

// Fixed bit values, so a number in data keeps its meaning; data gives one name, a list of
// names or the number.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

template <>
struct FieldTraits<RigidbodyConstraints> : PlainCopy<RigidbodyConstraints> {
    static bool Load(const JsonValue& value, RigidbodyConstraints& out, LoadContext& context);
};

class Rigidbody final : public Component {
    BRAKMOOR_REFLECT(Rigidbody)
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular damping per second: speed is divided by (1 + drag dt) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode collisionDetectionMode() const { return detection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    Vector3 position() const;
    Quaternion rotation() const;
    // For kinematic bodies: the pose reached at the next step (sets the transform).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Ignored by kinematic bodies and bodies out of the simulation.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    // Sleep stops the body until something touches or wakes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    int physicsSlot() const { return slot_; }
    void SetPhysicsSlot(int slot) { slot_ = slot; }
    // Velocities kept while the body is out of the simulation; for the physics module.
    const Vector3& pendingVelocity() const { return velocity_; }
    const Vector3& pendingAngularVelocity() const { return angularVelocity_; }
    void ClearPendingVelocities();

private:
    void Changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    int slot_ = -1;
};

BRAKMOOR_COMPONENT(Rigidbody, BRAKMOOR_FIELD_AS(mass, mass_),
                   BRAKMOOR_FIELD_AS(drag, drag_),
                   BRAKMOOR_FIELD_AS(angularDrag, angularDrag_),
                   BRAKMOOR_FIELD_AS(useGravity, useGravity_),
                   BRAKMOOR_FIELD_AS(isKinematic, isKinematic_),
                   BRAKMOOR_FIELD_AS(constraints, constraints_),
                   BRAKMOOR_FIELD_AS(collisionDetectionMode, detection_),
                   BRAKMOOR_FIELD_AS(velocity, velocity_),
                   BRAKMOOR_FIELD_AS(angularVelocity, angularVelocity_));

}  // namespace brakmoor
