/*
 * Keeps the effect in the registry's highlight list while enabled and moves its intensity towards
 * 1 or 0 on each Update.
 */
#include "engine/render/highlight_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/render_registry.h"

namespace brakmoor {

void HighlightEffect::OnEnable() { RenderRegistry::Add(RenderRegistry::Instance().highlights, this); }

void HighlightEffect::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::TryInstance()) RenderRegistry::Remove(registry->highlights, this);
}

void HighlightEffect::Update() {
    const float dt = Time::deltaTime();
    if (highlighted) {
        // With fadeInTime 0.1, a step of 0.02 s adds 0.2, so a full fade takes five. A time of 0
        // or less jumps straight to the end.
        intensity_ = fadeInTime > 0 ? intensity_ + dt / fadeInTime : 1.0f;
    } else {
        intensity_ = fadeOutTime > 0 ? intensity_ - dt / fadeOutTime : 0.0f;
    }
    intensity_ = intensity_ < 0 ? 0 : (intensity_ > 1 ? 1 : intensity_);
}

void HighlightEffect::CollectRenderers(std::vector<MeshRenderer*>& out) const {
    out.clear();
    if (renderers.empty()) {
        gameObject()->GetComponentsInChildren(out, false);
        return;
    }
    for (const Ref<MeshRenderer>& renderer : renderers) {
        // Null references are skipped; a list of nothing else gives no renderers, not the
        // children.
        if (MeshRenderer* live = renderer.Get()) out.push_back(live);
    }
}

}  // namespace brakmoor
