#pragma once
// The engine: owns the world, the clock, routines, delayed calls, scenes and the
// plugged-in systems, and runs one frame at a time in a fixed order:
//   fixed steps (FixedUpdate, systems' FixedStep, fixed-step routines)
//   BeginFrame systems, Start, Update, routines, Invokes, Animate, LateUpdate,
//   AfterLateUpdate, Render, end-of-frame routines, destroys, scene-load completion.

#include "engine/core/time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brakmoor {

class EngineSystem;
class InvokeScheduler;
class RoutineScheduler;
class SceneManager;
class World;

struct EngineOptions {
    std::string assetRoot = "data";  // folder with scenes/, prefabs/ and the other data
    unsigned long long seed = 1;
    float fixedDeltaTime = 0.02f;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; one exists at a time.
    static Engine& Instance();
    static Engine* TryInstance();

    // Runs one frame that lasted deltaTime real seconds.
    void Frame(double deltaTime);

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // Runs when the engine shuts down, after every object is destroyed and before the
    // schedulers go, latest added first: modules free their per-engine state here.
    void AddShutdownCallback(std::function<void()> callback);

    // Pause/resume and quit, delivered to every component now.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    const EngineOptions& options() const { return options_; }
    const std::string& assetRoot() const { return options_.assetRoot; }
    World& world() { return *world_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return *routines_; }
    InvokeScheduler& invokes() { return *invokes_; }
    SceneManager& scenes() { return *scenes_; }

private:
    void FixedSteps();

    EngineOptions options_;
    TimeState time_;
    double fixedAccumulator_ = 0;
    std::unique_ptr<World> world_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;
    std::vector<std::function<void()>> shutdown_;
};

}  // namespace brakmoor
