/*
 * Holds the pending calls in one flat list, which Run works through in the order they were
 * scheduled, against the caller's clock.
 */
#pragma once
// Delayed and repeating calls of a component's named methods.

#include "engine/core/ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace brakmoor {

class Component;
struct MethodInfo;

class InvokeScheduler {
public:
    InvokeScheduler();
    void Schedule(Component& target, const MethodInfo& method, double due, double repeatRate);
    void Cancel(const Component& target, std::string_view method);  // empty name: all of target's
    bool IsPending(const Component& target, std::string_view method) const;
    void Run(double now);
    size_t pendingCount() const;

private:
    struct Entry {
        Ref<Component> target;
        // Compared by address and never dereferenced; target tells whether the component still
        // exists.
        const Component* targetPointer = nullptr;
        const MethodInfo* method = nullptr;
        double due = 0;
        // Zero or less means a single call.
        double repeatRate = 0;
        bool alive = false;
    };
    std::vector<Entry> entries_;
    // Tells Run that there are dead entries to erase.
    bool holes_ = false;
};

}  // namespace brakmoor
