/*
 * Tells each component of a new instance its pool by a direct reflected call, then switches
 * instances on when they go out and off when they come back.
 */
#include "game/track/pools/typed_pool.h"

#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace brakmoor {

void TypedPool::OnMade(GameObject& instance) {
    // Called directly, not as a message: the instance may not be active yet.
    for (int i = 0; i < instance.componentCount(); ++i) {
        Component* component = instance.GetComponentAt(i);
        const MethodInfo* method = component->GetType().FindMethod("OnPoolCreate");
        // A component without the method is passed over silently; the warning is for one whose
        // OnPoolCreate refuses this pool's type.
        if (method && method->call(component, this) == MethodResult::WrongArgument) {
            Log::WarningFor(this, "{}.OnPoolCreate does not take a {}", component->GetType().name(), GetType().name());
        }
    }
}

void TypedPool::HandOut(GameObject& instance) {
    ParentToPool(instance);
    instance.SetActive(true);
}

void TypedPool::HandBack(GameObject& instance) { instance.SetActive(false); }

}  // namespace brakmoor
