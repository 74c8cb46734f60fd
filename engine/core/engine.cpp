/*
 * Builds the world, clock, schedulers and scenes, then drives them and the registered systems
 * through a fixed order of phases. Frame turns real time into clamped and scaled game time, spends
 * it in FixedSteps and then runs the per-frame phases; while paused, PausedFrame takes its place
 * and leaves game time alone. systems_ holds borrowed pointers, called in the order they were
 * added, and modules_ owns the systems that were made as modules.
 */
#include "engine/core/engine.h"

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

namespace brakmoor {
namespace {
Engine* running = nullptr;
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assert(!running && "Only one engine runs at a time");
    // Set before the members are built, so that their constructors can already reach Instance.
    running = this;
    time_.fixedDeltaTime = options_.fixedDeltaTime;
    Random::InitState(options_.seed);
    world_ = std::make_unique<World>();
    routines_ = std::make_unique<RoutineScheduler>(time_);
    invokes_ = std::make_unique<InvokeScheduler>();
    scenes_ = std::make_unique<SceneManager>(*this);
    systems_.reserve(16);
}

Engine::~Engine() {
    // Objects go first, while the schedulers they call into still exist.
    world_->DestroyAll();
    FreeModules();
    systems_.clear();
    scenes_.reset();
    world_.reset();
    routines_.reset();
    invokes_.reset();
    // Cleared last, because destructors run by the steps above may still call Instance.
    running = nullptr;
}

Engine& Engine::Instance() {
    assert(running && "No engine is running");
    return *running;
}

Engine* Engine::TryInstance() { return running; }

void Engine::AddSystem(EngineSystem* system) {
    // Adding a system twice has no effect, so its hooks run once per phase.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::FreeModules() {
    while (!modules_.empty()) {
        ModuleEntry& last = modules_.back();
        if (last.system) RemoveSystem(last.system);
        ModulePointer module = std::move(last.module);
        // The entry leaves the list before the module is destroyed, so a lookup from its
        // destructor cannot find the module itself. A module made by that destructor is appended
        // and freed by this same loop.
        modules_.pop_back();
        module.reset();  // a module's destructor may still look up the ones made before it
    }
}


void Engine::FixedSteps() {
    // Whole steps only; the rest of the frame time carries over to the next frame.
    const double step = time_.fixedDeltaTime;
    // The small tolerance lets a step run when rounding leaves the sum just short of it. With a
    // step of 0.02 and 0.05 accumulated, two steps run and about 0.01 is carried over. The step
    // must be positive for the loop to end.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        ++time_.fixedStepCount;
        time_.inFixedStep = true;
        world_->RunFixedUpdates();
        // Indexed, here and in the other system loops, because a hook may make a module that is
        // itself a system and so grow systems_. The newcomer is reached in the same pass.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(time_.fixedDeltaTime);
        routines_->RunFixedStep();
        time_.inFixedStep = false;
    }
}

void Engine::PausedFrame(double deltaTime) {
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(deltaTime);
    time_.unscaledTime += deltaTime;
    time_.realtimeSinceStartup += deltaTime;
    time_.deltaTime = 0;
    world_->RunStarts();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
    // Catches components queued by the BeginFrame hooks, so their Start comes before a paused
    // update.
    world_->RunStarts();
    world_->RunPausedUpdates();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    // Game time stands still here, so a delayed destroy gets no closer, but those already due are
    // carried out.
    world_->RunDestroys(time_.time);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

void Engine::Frame(double deltaTime) {
    if (deltaTime < 0) deltaTime = 0;
    if (paused_) {
        PausedFrame(deltaTime);
        return;
    }
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(deltaTime);
    time_.unscaledTime += deltaTime;
    time_.realtimeSinceStartup += deltaTime;
    // Clamping keeps one long frame from causing a burst of fixed steps. With a maximum of 0.1 and
    // a time scale of 0.5, a frame of 0.3 advances game time by 0.05 but unscaled time by the full
    // 0.3.
    const double clamped = std::min(deltaTime, static_cast<double>(time_.maximumDeltaTime));
    const double scaled = clamped * time_.timeScale;
    time_.deltaTime = static_cast<float>(scaled);
    time_.time += scaled;
    fixedAccumulator_ += scaled;

    // Components queued since the last frame start before the fixed steps; the second run below
    // picks up those queued by the fixed steps or BeginFrame.
    world_->RunStarts();
    FixedSteps();

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();

    world_->RunStarts();
    world_->RunUpdates();
    routines_->RunFrame();
    invokes_->Run(time_.time);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(time_.deltaTime);

    world_->RunLateUpdates();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterLateUpdate();

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    routines_->RunEndOfFrame();
    world_->RunDestroys(time_.time);
    scenes_->CompletePending();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

namespace {
template <class Callback>
void ForEachLiveComponent(World& world, Callback callback) {
    const auto& objects = world.objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        // Slots in the world's list can be null. The sizes are read again on each pass because a
        // callback may add objects or components.
        GameObject* object = objects[i].get();
        if (!object || !object->activeInHierarchy()) continue;
        for (int c = 0; c < object->componentCount(); ++c) {
            Component* component = object->GetComponentAt(c);
            if (component->isActiveAndEnabled()) callback(*component);
        }
    }
}
}  // namespace

void Engine::NotifyApplicationPause(bool paused) {
    ForEachLiveComponent(*world_, [paused](Component& component) { component.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationQuit() {
    ForEachLiveComponent(*world_, [](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace brakmoor
