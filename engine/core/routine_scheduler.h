#pragma once
// Runs routines: resumes each when its wait is satisfied, at its point of the frame.

#include "engine/core/ref.h"
#include "engine/core/routine.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

class Component;
struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler& Current();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle routine);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle routine) const;

    // Frame phases.
    void RunFixedStep();
    void RunFrame();
    void RunEndOfFrame();

    size_t runningCount() const { return running_; }

    // Called from awaiters through routine_detail::Suspend.
    void Suspend(uint32_t task, std::coroutine_handle<> frame, const routine_detail::Wait& wait);
    void Finish(uint32_t task);

private:
    struct Task {
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        Ref<Component> owner;
        Component* ownerPointer = nullptr;  // for the owner's routine count, valid while owner lives
        routine_detail::Wait wait;
        double wakeTime = 0;
        int64_t stamp = 0;
        uint32_t generation = 1;
        bool alive = false;
        bool finished = false;
        bool stopRequested = false;
        bool running = false;
    };
    enum class Phase { Fixed, Frame, EndOfFrame };
    void RunPhase(Phase phase);
    bool Ready(const Task& task, Phase phase) const;
    void Resume(uint32_t index);
    void Release(uint32_t index);

    const TimeState& time_;
    std::vector<Task> tasks_;  // index 0 unused
    std::vector<uint32_t> free_;
    size_t running_ = 0;
    int64_t fixedPhases_ = 0;
    int64_t endPhases_ = 0;
};

}  // namespace brakmoor
