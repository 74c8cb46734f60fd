#pragma once
// Routines: C++20 coroutines resumed by the engine at points of the frame.
//   co_await Seconds(1.5f);      scaled game time
//   co_await NextFrame();        after the next frame's Update
//   co_await EndOfFrame();       at the end of this frame
//   co_await NextFixedUpdate();  after the next physics step
//   co_await Until([&] { return ready; });
//   co_await operation;          anything with `bool isDone() const`
//   co_await OtherRoutine();     runs it and resumes when it finishes
// Frames come from a recycling arena, so starting routines during play does not
// touch the heap once the arena is warm.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace brakmoor {

struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend constexpr bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class Routine;

namespace routine_detail {

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, FixedUpdate, Predicate };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    bool (*predicate)(const void*) = nullptr;
    const void* context = nullptr;
};

struct PromiseBase {
    uint32_t task = 0;  // index of the scheduler task this frame runs under; 0 before start
    std::coroutine_handle<> continuation;
};

// Suspends the calling routine until the scheduler sees its wait satisfied.
void Suspend(PromiseBase& promise, std::coroutine_handle<> frame, const Wait& wait);

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size);

}  // namespace routine_detail

class Routine {
public:
    struct promise_type : routine_detail::PromiseBase {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> frame) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

        static void* operator new(std::size_t size) { return routine_detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) { routine_detail::FreeFrame(frame, size); }

        bool finished = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(frame_); }
    Handle Release() { return std::exchange(frame_, {}); }

    // Awaiting a routine runs it inside the awaiting one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() & noexcept { return {frame_}; }
    NestedAwaiter operator co_await() && noexcept { return {frame_}; }

private:
    explicit Routine(Handle frame) : frame_(frame) {}
    void Reset() {
        if (frame_) frame_.destroy();
        frame_ = {};
    }
    Handle frame_;
};

namespace routine_detail {

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
        Suspend(frame.promise(), frame, wait);
    }
    void await_resume() const noexcept {}
};

}  // namespace routine_detail

// Scaled seconds: a paused game (time scale 0) waits with it.
inline routine_detail::WaitAwaiter Seconds(float seconds) {
    return {{routine_detail::WaitKind::Seconds, static_cast<double>(seconds)}};
}
inline routine_detail::WaitAwaiter NextFrame() { return {{routine_detail::WaitKind::NextFrame}}; }
inline routine_detail::WaitAwaiter EndOfFrame() { return {{routine_detail::WaitKind::EndOfFrame}}; }
inline routine_detail::WaitAwaiter NextFixedUpdate() { return {{routine_detail::WaitKind::FixedUpdate}}; }

// Resumes on the first frame, after Update, on which the predicate holds.
template <class Predicate>
struct UntilAwaiter {
    Predicate predicate;
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) noexcept {
        routine_detail::Wait wait{routine_detail::WaitKind::Predicate};
        wait.context = this;
        wait.predicate = [](const void* self) {
            return static_cast<bool>(static_cast<const UntilAwaiter*>(self)->predicate());
        };
        routine_detail::Suspend(frame.promise(), frame, wait);
    }
    void await_resume() const noexcept {}
};

template <class Predicate>
UntilAwaiter<std::decay_t<Predicate>> Until(Predicate&& predicate) {
    return {std::forward<Predicate>(predicate)};
}

template <class T>
concept Pollable = requires(const T& operation) {
    { operation.isDone() } -> std::convertible_to<bool>;
};

// Waits for an engine operation (scene load, HTTP request) by polling isDone each frame.
template <Pollable T>
auto operator co_await(T& operation) {
    const T* target = &operation;
    return Until([target] { return target->isDone(); });
}

}  // namespace brakmoor
