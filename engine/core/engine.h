#pragma once
// The engine: owns the world, the clock, routines, delayed calls, scenes and the
// plugged-in systems, and runs one frame at a time in a fixed order:
//   Start, fixed steps (FixedUpdate, systems' FixedStep, fixed-step routines),
//   BeginFrame systems, Start, Update, routines, Invokes, Animate, LateUpdate,
//   AfterLateUpdate, Render, end-of-frame routines, destroys, scene-load completion,
//   EndFrame systems.

#include "engine/core/time.h"

#include "engine/core/engine_system.h"

#include <memory>
#include <type_traits>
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
    // A module's per-engine state (physics world, animation system, ...): made on first
    // use and owned by the engine, which frees it at shutdown after every object is gone,
    // latest made first. A module that is an EngineSystem runs in the frame loop for its life.
    template <class T>
    T& Module() {
        if (T* existing = FindModule<T>()) return *existing;
        auto made = std::unique_ptr<T>(new T());  // its constructor may make other modules
        T* module = made.get();
        EngineSystem* system = nullptr;
        if constexpr (std::is_base_of_v<EngineSystem, T>) system = module;
        modules_.push_back({&kModuleKey<T>, ModulePointer(made.release(), &DeleteModule<T>), system});
        if (system) AddSystem(system);
        return *module;
    }
    template <class T>
    T* FindModule() const {
        for (const ModuleEntry& entry : modules_) {
            if (entry.key == &kModuleKey<T>) return static_cast<T*>(entry.module.get());
        }
        return nullptr;
    }

    // A paused engine still reads input, routes it to the UI, lays the UI out and draws,
    // and runs the Update of components that asked to (Component::SetUpdatesWhilePaused);
    // the clock, physics, routines, delayed calls, animation, sound and every other
    // Update stand still, so effects that count frames stop too.
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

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
    template <class T>
    static constexpr char kModuleKey = 0;  // its address tells one module type from another
    template <class T>
    static void DeleteModule(void* module) {
        delete static_cast<T*>(module);
    }
    using ModulePointer = std::unique_ptr<void, void (*)(void*)>;
    struct ModuleEntry {
        const void* key;
        ModulePointer module;
        EngineSystem* system;
    };
    void FixedSteps();
    void PausedFrame(double deltaTime);
    void FreeModules();

    EngineOptions options_;
    TimeState time_;
    double fixedAccumulator_ = 0;
    bool paused_ = false;
    std::unique_ptr<World> world_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<EngineSystem*> systems_;
    std::vector<ModuleEntry> modules_;
};

}  // namespace brakmoor
