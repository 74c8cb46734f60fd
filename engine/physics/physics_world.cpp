#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/backend/physics_backend.h"

namespace brakmoor {
namespace {

struct Current {
    PhysicsWorld* world = nullptr;
    Engine* engine = nullptr;
};

Current& CurrentWorld() {
    static Current current;
    return current;
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : backend_(std::make_unique<PhysicsBackend>(Engine::Instance().time().fixedDeltaTime)) {
    std::string error;
    if (!backend_->settings().Load(Engine::Instance().assetRoot(), error)) {
        Log::Error("physics settings: {} (defaults used)", error);
    }
    backend_->ApplySettings();
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Instance() {
    Engine& engine = Engine::Instance();
    Current& current = CurrentWorld();
    if (current.world && current.engine == &engine) return *current.world;
    auto* world = new PhysicsWorld();
    current.world = world;
    current.engine = &engine;
    engine.AddSystem(world);
    engine.AddShutdownCallback([world, &engine] {
        engine.RemoveSystem(world);
        Current& now = CurrentWorld();
        if (now.world == world) now = {};
        delete world;
    });
    return *world;
}

PhysicsWorld* PhysicsWorld::TryInstance() {
    const Current& current = CurrentWorld();
    Engine* engine = Engine::TryInstance();
    return engine && current.engine == engine ? current.world : nullptr;
}

void PhysicsWorld::FixedStep(float deltaTime) { backend_->Step(deltaTime); }

PhysicsSettings& PhysicsWorld::settings() { return backend_->settings(); }

}  // namespace brakmoor
