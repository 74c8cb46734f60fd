/*
 * Answers the renderer's two questions, how big and which quads, by passing them to the particle
 * system beside it. The component is looked up on every call, so nothing is cached that adding or
 * removing it could make stale.
 */
#include "engine/render/particle_system_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace brakmoor {

Bounds ParticleSystemRenderer::worldBounds() const {
    Bounds bounds;
    if (const ParticleSystem* system = gameObject()->GetComponent<ParticleSystem>()) {
        system->GetWorldBounds(bounds.center, bounds.extents);
    } else {
        bounds.center = transform()->position();
    }
    return bounds;
}

void ParticleSystemRenderer::BuildGeometry(const BillboardView& view, BillboardBuffer& out) const {
    const ParticleSystem* system = gameObject()->GetComponent<ParticleSystem>();
    // A missing or disabled system leaves out untouched; DrawTransparent then finds no indices and
    // skips the draw.
    if (system && system->isActiveAndEnabled()) system->BuildQuads(view, out);
}

}  // namespace brakmoor
