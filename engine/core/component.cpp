/*
 * Forwards a component's calls to its game object and to the engine's schedulers. Messages and
 * tags go to the object, named delayed calls to the invoke scheduler and routines to the routine
 * scheduler, each with this component as the owner. Components that follow their object are
 * treated apart: their state is live_, and they run no routines.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace brakmoor {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// Falls back to a shared empty string, so the returned reference stays valid without an object.
const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

// Unlike name(), the tag and message calls need an attached object.
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    if (!followsObject_) return live_;
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the object is told, so code run by the switch already sees the new state. In
    // an inactive object only the flag changes.
    enabled_ = enabled;
    if (followsObject_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        gameObject_->ActivateComponent(*this);
    } else {
        gameObject_->DeactivateComponent(*this);
    }
}

void Component::SendMessage(std::string_view method, const MessageArg& arg) const {
    gameObject_->SendMessage(method, arg);
}

void Component::BroadcastMessage(std::string_view method, const MessageArg& arg) const {
    gameObject_->BroadcastMessage(method, arg);
}

// A repeat rate of 0 marks a call that does not repeat.
void Component::Invoke(std::string_view method, float seconds) { InvokeRepeating(method, seconds, 0.0f); }

void Component::InvokeRepeating(std::string_view method, float seconds, float repeatRate) {
    // Looked up on the component's own type; an unknown name logs a warning and schedules nothing.
    const MethodInfo* info = GetType().FindMethod(method);
    if (!info) {
        Log::WarningFor(this, "Invoke: {} has no method named \"{}\"", GetType().name(), method);
        return;
    }
    Engine& engine = Engine::Instance();
    // The delay becomes an absolute game time: 2 seconds asked for at time 10 is due at 12.
    engine.invokes().Schedule(*this, *info, engine.time().time + seconds, repeatRate);
}

// An empty method name stands for all of this component's pending calls.
void Component::CancelInvoke() { Engine::Instance().invokes().Cancel(*this, {}); }
void Component::CancelInvoke(std::string_view method) { Engine::Instance().invokes().Cancel(*this, method); }
bool Component::IsInvoking() const { return Engine::Instance().invokes().IsPending(*this, {}); }
bool Component::IsInvoking(std::string_view method) const {
    return Engine::Instance().invokes().IsPending(*this, method);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A refused routine is destroyed on return, since it was passed by value, and the caller gets
    // an empty handle.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::WarningFor(this, "StartRoutine: the object is inactive, the routine does not run");
        return {};
    }
    if (followsObject_) {
        Log::WarningFor(this, "StartRoutine: a {} runs no routines; start it on another component", GetType().name());
        return {};
    }
    return Engine::Instance().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle routine) { Engine::Instance().routines().Stop(routine); }

void Component::StopAllRoutines() { Engine::Instance().routines().StopAll(*this); }

}  // namespace brakmoor
