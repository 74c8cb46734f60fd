/*
 * Runs coroutines as tasks in a table of reusable slots. Start runs a routine at once up to its
 * first wait, Suspend records what it waits for, and the phase runners walk the table and resume
 * each task whose wait is met. Nested routines share their parent's task: leaf is the innermost
 * frame, the one to resume, and root is the frame to destroy. Release closes a task and changes
 * its generation, so old handles stop matching.
 */
#include "engine/core/routine_scheduler.h"

#include "engine/core/component.h"
#include "engine/core/block_recycler.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <cassert>
#include <exception>

namespace brakmoor {
namespace {
// The scheduler built last, through which awaiters find their task table.
RoutineScheduler* current = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // frame times summed in doubles may land a hair short
}  // namespace

namespace routine_detail {

void* AllocateFrame(std::size_t size) { return BlockRecycler::RoutineFrames().Allocate(size); }
void FreeFrame(void* frame, std::size_t size) { BlockRecycler::RoutineFrames().Free(frame, size); }

void Suspend(PromiseBase& promise, std::coroutine_handle<> frame, const Wait& wait) {
    assert(promise.task != 0 && "A routine awaited before it was started with StartRoutine");
    RoutineScheduler::Current().Suspend(promise.task, frame, wait);
}

}  // namespace routine_detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> frame) noexcept {
    promise_type& promise = frame.promise();
    promise.finished = true;
    // A nested routine passes control straight to its parent and the task goes on. Only a root,
    // which has no continuation, ends the task.
    if (promise.continuation) return promise.continuation;
    // Finish just sets a flag; Resume releases the task after leaf.resume() has returned.
    if (promise.task != 0) RoutineScheduler::Current().Finish(promise.task);
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("a routine threw an exception; exceptions must not cross the frame loop");
    std::terminate();
}

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {
    tasks_.reserve(256);
    free_.reserve(256);
    // Slot 0 is never used, so index 0 can mean no routine in a handle and no task in a promise.
    tasks_.emplace_back();
    current = this;
}

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 1; i < tasks_.size(); ++i) {
        if (tasks_[i].alive) Release(i);
    }
    if (current == this) current = nullptr;
}

RoutineScheduler& RoutineScheduler::Current() {
    assert(current && "No engine is running routines");
    return *current;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(tasks_.size());
        tasks_.emplace_back();
        // Every slot can come back at once: the free list grows with the slots, not
        // later, when a routine ends during play.
        if (free_.capacity() < tasks_.capacity()) free_.reserve(tasks_.capacity());
    }
    Task& task = tasks_[index];
    task.root = routine.Release();
    task.leaf = task.root;
    task.owner = &owner;
    task.ownerPointer = &owner;
    task.wait = {};
    task.alive = true;
    task.finished = false;
    task.stopRequested = false;
    // Must be set before Resume, because the first wait finds its task through the promise.
    task.root.promise().task = index;
    ++owner.routineCount_;
    ++running_;
    // Taken before Resume, which may release the task and change its generation, or grow the table
    // and leave the task reference dangling. A routine that ends without waiting thus gives a
    // handle that IsRunning rejects.
    const RoutineHandle handle{index, task.generation};
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
    Task& task = tasks_[index];
    task.running = true;
    task.wait = {};
    std::coroutine_handle<> leaf = task.leaf;
    leaf.resume();
    Task& after = tasks_[index];  // resuming may start routines and grow the table
    after.running = false;
    // A stop requested while the routine was running takes effect here, once it has reached a wait
    // or its end.
    if (after.finished || after.stopRequested) Release(index);
}

void RoutineScheduler::Suspend(uint32_t index, std::coroutine_handle<> frame, const routine_detail::Wait& wait) {
    Task& task = tasks_[index];
    // May be the frame of a nested routine, so the next resume continues there and not in the
    // root.
    task.leaf = frame;
    task.wait = wait;
    switch (wait.kind) {
        case routine_detail::WaitKind::Seconds:
            // At time 10, Seconds(1.5f) wakes at 11.5. The frame stamp makes even Seconds(0) wait
            // for a later frame.
            task.wakeTime = time_.time + wait.seconds;
            task.stamp = time_.frameCount;
            break;
        case routine_detail::WaitKind::FixedUpdate: task.stamp = fixedPhases_; break;
        case routine_detail::WaitKind::EndOfFrame: task.stamp = endPhases_; break;
        default: task.stamp = time_.frameCount; break;
    }
}

void RoutineScheduler::Finish(uint32_t index) { tasks_[index].finished = true; }

void RoutineScheduler::Release(uint32_t index) {
    Task& task = tasks_[index];
    if (!task.alive) return;
    task.alive = false;
    // Copied out so that the slot is closed before the frame is destroyed. Destructors run by that
    // may call back into the scheduler and must not find a half-released task.
    Routine::Handle root = task.root;
    task.root = {};
    task.leaf = {};
    // The count lives in the owner, so it is touched only while owner still reads as non-null.
    if (task.owner) --task.ownerPointer->routineCount_;
    task.owner = nullptr;
    task.ownerPointer = nullptr;
    if (++task.generation == 0) task.generation = 1;
    --running_;
    free_.push_back(index);
    // Destroying the frame runs the destructors of what it holds (requests, nested routines).
    if (root) root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    // A null or outdated handle is ignored, so stopping a routine twice does nothing.
    if (!IsRunning(handle)) return;
    Task& task = tasks_[handle.index];
    if (task.running) {
        task.stopRequested = true;  // stops at its next wait; a frame cannot be destroyed while it runs
        return;
    }
    Release(handle.index);
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (uint32_t i = 1; i < tasks_.size(); ++i) {
        Task& task = tasks_[i];
        if (!task.alive || task.ownerPointer != &owner) continue;
        if (task.running) {
            task.stopRequested = true;
        } else {
            Release(i);
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.index == 0 || handle.index >= tasks_.size()) return false;
    const Task& task = tasks_[handle.index];
    return task.alive && task.generation == handle.generation;
}

bool RoutineScheduler::Ready(const Task& task, Phase phase) const {
    using routine_detail::WaitKind;
    switch (task.wait.kind) {
        case WaitKind::FixedUpdate: return phase == Phase::Fixed && fixedPhases_ > task.stamp;
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame && endPhases_ > task.stamp;
        case WaitKind::NextFrame: return phase == Phase::Frame && time_.frameCount > task.stamp;
        case WaitKind::Seconds:
            return phase == Phase::Frame && time_.frameCount > task.stamp &&
                   time_.time + kTimeEpsilon >= task.wakeTime;
        case WaitKind::Predicate:
            // The stamp is tested first, so the predicate is not called again in the frame that
            // began the wait. Its context lies in the suspended coroutine frame.
            return phase == Phase::Frame && time_.frameCount > task.stamp && task.wait.predicate(task.wait.context);
        case WaitKind::None: return false;
    }
    return false;
}

void RoutineScheduler::RunPhase(Phase phase) {
    // Routines started during this walk have run their first part already; they wait
    // for a later phase by their stamps.
    const size_t count = tasks_.size();
    // Tasks run in slot order, not start order: a newer routine in a reused slot can run before an
    // older one.
    for (uint32_t i = 1; i < count; ++i) {
        // Fetched anew on each turn, since Resume may have grown the table.
        Task& task = tasks_[i];
        if (!task.alive || task.running || !Ready(task, phase)) continue;
        if (!task.owner) {  // owner destroyed without telling us
            Release(i);
            continue;
        }
        Resume(i);
    }
}

void RoutineScheduler::RunFixedStep() {
    // Counted before the walk: a wait begun before step 5 holds stamp 4 and wakes in step 5, while
    // one begun during step 5 holds stamp 5 and wakes in step 6.
    ++fixedPhases_;
    RunPhase(Phase::Fixed);
}

// Has no counter of its own; time_.frameCount must rise between calls, or waiting tasks stay
// suspended.
void RoutineScheduler::RunFrame() { RunPhase(Phase::Frame); }

void RoutineScheduler::RunEndOfFrame() {
    ++endPhases_;
    RunPhase(Phase::EndOfFrame);
}

}  // namespace brakmoor
