/*
 * Opens a shared library on a worker thread and publishes the outcome through one atomic state.
 * StartLoading moves Idle to Loading once, then either begins at once or queues the library behind
 * a gate that all instances share. Load stores the error text before the final state, so a caller
 * that sees Failed can read it.
 */
#include "engine/core/optional_library.h"

#include "engine/core/log.h"

#include <dlfcn.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace brakmoor {
namespace {

// The mutex guards the flag and both lists. The pointers are not owned; each library takes itself
// out in its destructor.
struct Gate {
    std::mutex mutex;
    bool held = false;
    std::vector<OptionalLibrary*> queued;
    std::vector<OptionalLibrary*> all;
};

// Never destroyed: the libraries are statics too, and one made before the gate would
// otherwise reach it after its destructor ran.
Gate& TheGate() {
    static Gate* const gate = new Gate;
    return *gate;
}

// True when it was in the queue, which it leaves.
bool Dequeue(OptionalLibrary* library) {
    Gate& gate = TheGate();
    std::lock_guard lock(gate.mutex);
    return std::erase(gate.queued, library) > 0;
}

}  // namespace

void OptionalLibrary::HoldLoads() {
    Gate& gate = TheGate();
    std::lock_guard lock(gate.mutex);
    gate.held = true;
}

void OptionalLibrary::ReleaseLoads() {
    std::vector<OptionalLibrary*> queued;
    {
        Gate& gate = TheGate();
        std::lock_guard lock(gate.mutex);
        gate.held = false;
        queued.swap(gate.queued);
    }
    for (OptionalLibrary* library : queued) library->Begin();
}

void OptionalLibrary::FinishLoads() {
    std::vector<OptionalLibrary*> all;
    {
        Gate& gate = TheGate();
        std::lock_guard lock(gate.mutex);
        // A library dropped here stays in Loading without a worker, so a later Wait on it returns
        // false at once.
        gate.queued.clear();
        all = gate.all;
    }
    for (OptionalLibrary* library : all) {
        // A worker that has already finished is still joinable until someone joins it.
        if (library->worker_.joinable()) library->worker_.join();
    }
}

OptionalLibrary::OptionalLibrary(std::string name, std::string service, Setup setup)
    : name_(std::move(name)), service_(std::move(service)), setup_(std::move(setup)) {
    Gate& gate = TheGate();
    std::lock_guard lock(gate.mutex);
    gate.all.push_back(this);
}

OptionalLibrary::~OptionalLibrary() {
    {
        Gate& gate = TheGate();
        std::lock_guard lock(gate.mutex);
        std::erase(gate.queued, this);
        std::erase(gate.all, this);
    }
    // Destroying a std::thread that is still joinable would terminate the process.
    if (worker_.joinable()) worker_.join();
}

void OptionalLibrary::StartLoading() {
    State expected = State::Idle;
    if (!state_.compare_exchange_strong(expected, State::Loading)) return;
    {
        Gate& gate = TheGate();
        std::lock_guard lock(gate.mutex);
        if (gate.held) {
            gate.queued.push_back(this);
            return;
        }
    }
    Begin();
}

void OptionalLibrary::Begin() { worker_ = std::thread([this] { Load(); }); }

void* OptionalLibrary::LookUp(void* handle, const char* symbol) {
    return dlsym(handle, symbol);
}

void OptionalLibrary::Load() {
    // Never closed: code and callbacks of the library may be in use until the process ends.
    void* handle = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error_ = why ? why : "cannot be opened";
    } else {
        error_ = setup_(handle);
    }
    // Release pairs with the acquire in Poll: whoever sees Ready or Failed also sees error_ and
    // what the setup step wrote.
    state_.store(error_.empty() ? State::Ready : State::Failed, std::memory_order_release);
}

OptionalLibrary::State OptionalLibrary::Poll() {
    const State state = state_.load(std::memory_order_acquire);
    if (state == State::Failed && !reported_.exchange(true)) {
        Log::Warning("{}: {} is not available ({}); the game goes on without it", service_, name_, error_);
    }
    return state;
}

bool OptionalLibrary::Wait() {
    StartLoading();
    // Leaving the queue succeeds for one side only, this call or ReleaseLoads, so the worker is
    // not started twice.
    if (Dequeue(this)) Begin();  // needed now: no waiting for the release
    // The id check keeps a setup step that waits on its own library from joining its own thread;
    // it gets false instead.
    if (Poll() == State::Loading && worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
    return Poll() == State::Ready;
}

}  // namespace brakmoor
