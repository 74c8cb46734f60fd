#pragma once
// Draws the ParticleSystem on the same object as camera-facing quads with its material
// (usually "shader": "particle", "blend": "additive" or "transparent"). Switching the
// renderer off hides the particles; the material can be swapped at run time.

#include "engine/render/renderer.h"

namespace brakmoor {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer {
    BRAKMOOR_REFLECT(ParticleSystemRenderer)
public:
    ParticleSystemRenderer() { shadowCastingMode = ShadowCastingMode::Off; }
    RendererKind kind() const override { return RendererKind::Particles; }
    Bounds worldBounds() const override;
    void BuildGeometry(const BillboardView& view, BillboardBuffer& out) const override;
};

BRAKMOOR_COMPONENT(ParticleSystemRenderer, BRAKMOOR_BASE(Renderer));

}  // namespace brakmoor
