/*
 * Keeps enabled settings in the registry in the order they were enabled, the front one being
 * active. Remove preserves that order, so disabling the front one promotes the next.
 */
#include "engine/render/render_settings.h"

#include "engine/render/render_registry.h"

namespace brakmoor {

void RenderSettings::OnEnable() { RenderRegistry::Add(RenderRegistry::Instance().settings, this); }

void RenderSettings::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::TryInstance()) RenderRegistry::Remove(registry->settings, this);
}

RenderSettings* RenderSettings::Active() {
    RenderRegistry* registry = RenderRegistry::TryInstance();
    return registry && !registry->settings.empty() ? registry->settings.front() : nullptr;
}

}  // namespace brakmoor
