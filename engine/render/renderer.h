#pragma once
// Base of everything drawn in the world: its material (shared, or a copy of its own made
// on the first call of material()), shadow casting and receiving. Switching `enabled`
// hides or shows it.

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/data/asset.h"
#include "engine/data/field_traits.h"
#include "engine/render/billboard_buffer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>

namespace brakmoor {

// TwoSided casts like On (shadows come from both faces anyway).
enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
BRAKMOOR_ENUM(ShadowCastingMode, Off, On, TwoSided, ShadowsOnly)

enum class RendererKind { Mesh, Particles, Trail };

class Renderer : public Component {
    BRAKMOOR_REFLECT(Renderer)
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    Renderer();
    ~Renderer() override;

    void OnEnable() override;
    void OnDisable() override;

    // The renderer's own copy, made from the shared material on first access and reused
    // after; from then on it is also what sharedMaterial() returns.
    Material* material();
    // The material drawn with; never makes a copy. Null when none is set.
    Material* sharedMaterial() const { return instance_ ? instance_.get() : shared_.get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    void SetSharedMaterial(const Asset<Material>& material) { SetSharedMaterial(material.shared()); }
    // Draws with m from now on, in place of the shared one.
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    bool hasOwnMaterial() const { return instance_ != nullptr; }

    virtual RendererKind kind() const = 0;
    // Effects build their camera-facing geometry here (meshes draw their mesh instead).
    virtual void BuildGeometry(const BillboardView& /*view*/, BillboardBuffer& /*out*/) const {}
    // World-space box around what is drawn (for culling and the shadow fit).
    virtual Bounds worldBounds() const = 0;

    // Passes a caster must hold its pose before the kept shadow map of still casters
    // takes it in (a walker that pauses for a step stays among the moving ones).
    static constexpr int kStillShadowFrames = 8;
    // The shadow pass tells each caster's pose once a frame; true once it has held.
    bool NoteShadowPose(uint32_t pose);
    // As of the last shadow pass.
    bool stillForShadows() const { return shadowStillFrames_ >= kStillShadowFrames; }

protected:
    // Asset field "material" of the data; applied when the renderer wakes.
    Asset<Material> materialAsset_;
    std::shared_ptr<Material> shared_;
    std::shared_ptr<Material> instance_;
    bool appliedAsset_ = false;
    void ApplyAsset();
    // Where it sits in the registry's list while enabled, so leaving it costs no search.
    int registrySlot_ = -1;
    uint32_t shadowPose_ = ~0u;
    int shadowStillFrames_ = 0;

    // Fields use this builder directly: the data key "material" is also a method name.
    template <class T>
    friend class TypeBuilder;
};

BRAKMOOR_COMPONENT(Renderer, BRAKMOOR_FIELD(shadowCastingMode), BRAKMOOR_FIELD(receiveShadows),
                   BRAKMOOR_FIELD_AS(material, materialAsset_));

}  // namespace brakmoor
