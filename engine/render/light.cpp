/*
 * Enabled lights sit in a shared registry list; Active returns its front entry, or null when the
 * list is empty or no registry exists.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace brakmoor {

void Light::OnEnable() { RenderRegistry::Add(RenderRegistry::Instance().lights, this); }

void Light::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::TryInstance()) RenderRegistry::Remove(registry->lights, this);
}

Light* Light::Active() {
    RenderRegistry* registry = RenderRegistry::TryInstance();
    return registry && !registry->lights.empty() ? registry->lights.front() : nullptr;
}

}  // namespace brakmoor
