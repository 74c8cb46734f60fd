/*
 * Owns the physics backend for one engine: construction loads and applies the settings, and each
 * fixed step and statistic is then passed to the backend.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/backend/physics_backend.h"

namespace brakmoor {
PhysicsWorld::PhysicsWorld()
    : backend_(std::make_unique<PhysicsBackend>(Engine::Instance().time().fixedDeltaTime)) {
    std::string error;
    // A failed load is logged and not fatal; the settings are applied either way.
    if (!backend_->settings().Load(Engine::Instance().assetRoot(), error)) {
        Log::Error("physics settings: {} (defaults used)", error);
    }
    backend_->ApplySettings();
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Instance() { return Engine::Instance().Module<PhysicsWorld>(); }

// Unlike Instance(), this only looks the world up, so calling it never creates one.
PhysicsWorld* PhysicsWorld::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float deltaTime) { backend_->Step(deltaTime); }

PhysicsSettings& PhysicsWorld::settings() { return backend_->settings(); }

int PhysicsWorld::manifoldCount() const { return backend_->ManifoldCount(); }
int PhysicsWorld::objectsInWorld() const { return backend_->objectsInWorld(); }
int PhysicsWorld::liveColliders() const { return static_cast<int>(backend_->liveColliderCount()); }

}  // namespace brakmoor
