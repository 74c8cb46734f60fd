#include "engine/render/renderer.h"

#include "engine/render/render_registry.h"

namespace brakmoor {

void Renderer::ApplyAsset() {
    if (appliedAsset_) return;
    appliedAsset_ = true;
    if (!shared_ && !instance_) shared_ = materialAsset_.shared();
}

void Renderer::OnEnable() {
    ApplyAsset();
    // The engine enables a component once per activation, so the renderer cannot be
    // listed already: no search of every live renderer on each hand-out from a pool.
    RenderRegistry::Instance().renderers.push_back(this);
}

void Renderer::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::TryInstance()) RenderRegistry::Remove(registry->renderers, this);
}

Material* Renderer::material() {
    ApplyAsset();
    if (!instance_ && shared_) instance_ = shared_->Clone();
    if (!instance_) instance_ = std::make_shared<Material>();
    return instance_.get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    appliedAsset_ = true;
    shared_ = std::move(material);
    instance_.reset();
}

}  // namespace brakmoor
