#pragma once
// The physics module's engine system, one per engine, made on first use. Each fixed
// step it brings Bullet up to date with the transforms, steps it once with the fixed
// time step, writes dynamic poses back, gathers which collider pairs began or stopped
// touching and only then calls OnTriggerEnter/Exit and OnCollisionEnter, so callbacks
// never run inside Bullet and may deactivate, destroy or move anything.

#include "engine/core/engine_system.h"

#include <memory>

namespace brakmoor {

class PhysicsBackend;
class PhysicsSettings;

class PhysicsWorld final : public EngineSystem {
public:
    // The current engine's world, created and registered on first use.
    static PhysicsWorld& Instance();
    // Null when the current engine has none yet (or no engine runs).
    static PhysicsWorld* TryInstance();

    ~PhysicsWorld() override;
    void FixedStep(float deltaTime) override;

    PhysicsSettings& settings();
    // Contact manifolds after the last step, to compare a scene with the same one in Bullet.
    int manifoldCount() const;
    // Bullet objects in the simulation (bodies and colliders of their own); switched-off
    // ones are out of it. For tests and benchmarks that check what pooling leaves in.
    int objectsInWorld() const;
    // Colliders in play (enabled, on active objects).
    int liveColliders() const;
    PhysicsBackend& backend() { return *backend_; }

private:
    friend class Engine;
    PhysicsWorld();
    std::unique_ptr<PhysicsBackend> backend_;
};

}  // namespace brakmoor
