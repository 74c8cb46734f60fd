/*
 * Queues method calls on components and fires the due ones when Run is given the current time.
 * Cancelling, finishing or losing the target just clears an entry's alive flag, and Run erases
 * dead entries at its end. That keeps indices valid while the called methods schedule or cancel
 * more calls.
 */
#include "engine/core/invoke_scheduler.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

#include <algorithm>

namespace brakmoor {
namespace {
// Lets a call fire when rounding leaves now just short of due: with due 1.0 and now 0.9999995 it
// still runs.
constexpr double kTimeEpsilon = 1e-6;
}

InvokeScheduler::InvokeScheduler() { entries_.reserve(256); }

void InvokeScheduler::Schedule(Component& target, const MethodInfo& method, double due, double repeatRate) {
    entries_.push_back({&target, &target, &method, due, repeatRate, true});
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
    for (Entry& entry : entries_) {
        if (!entry.alive || entry.targetPointer != &target) continue;
        if (!method.empty() && entry.method->name != method) continue;
        entry.alive = false;
        holes_ = true;
    }
}

bool InvokeScheduler::IsPending(const Component& target, std::string_view method) const {
    for (const Entry& entry : entries_) {
        // A target whose Ref has gone null no longer counts, even before Run drops its entry.
        if (!entry.alive || entry.targetPointer != &target || !entry.target) continue;
        if (method.empty() || entry.method->name == method) return true;
    }
    return false;
}

size_t InvokeScheduler::pendingCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}

void InvokeScheduler::Run(double now) {
    // Calls scheduled while this runs wait for the next frame, even with no delay.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (!entry.alive) continue;
        Component* target = entry.target.Get();
        if (!target) {
            entry.alive = false;
            holes_ = true;
            continue;
        }
        if (now + kTimeEpsilon < entry.due) continue;
        const MethodInfo* method = entry.method;
        if (entry.repeatRate > 0) {
            // Adds to due rather than to now, so late frames cause no drift. An entry fires at
            // most once per Run: with due 1.0, rate 0.5 and now 1.7, due becomes 1.5 and the next
            // Run catches up.
            entry.due += entry.repeatRate;
        } else {
            // Cleared before the call, so inside the method this entry is no longer pending.
            entry.alive = false;
            holes_ = true;
        }
        // The entry may move while the method schedules more calls; use only locals after this.
        if (method->call(target, {}) == MethodResult::WrongArgument) {
            Log::WarningFor(target, "Invoke: {} needs an argument", method->name);
        }
    }
    if (holes_) {
        std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
        holes_ = false;
    }
}

}  // namespace brakmoor
