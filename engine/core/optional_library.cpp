#include "engine/core/optional_library.h"

#include <dlfcn.h>

#include <utility>

#include "engine/core/log.h"

namespace brakmoor {

OptionalLibrary::OptionalLibrary(std::string name, std::string service, Setup setup)
    : name_(std::move(name)), service_(std::move(service)), setup_(std::move(setup)) {}

OptionalLibrary::~OptionalLibrary() {
    if (worker_.joinable()) worker_.join();
}

void OptionalLibrary::StartLoading() {
    State expected = State::Idle;
    if (!state_.compare_exchange_strong(expected, State::Loading)) return;
    worker_ = std::thread([this] { Load(); });
}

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
    if (Poll() == State::Loading && worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
    return Poll() == State::Ready;
}

}  // namespace brakmoor
