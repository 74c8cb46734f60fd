#include "engine/render/renderer.h"

#include "engine/render/render_registry.h"

namespace brakmoor {

void Renderer::ApplyAsset() {
    if (appliedAsset_) return;
    appliedAsset_ = true;
    if (!shared_ && !instance_) shared_ = materialAsset_.shared();
}

Renderer::Renderer() { RenderRegistry::NoteRendererMade(); }
Renderer::~Renderer() { RenderRegistry::NoteRendererGone(); }

void Renderer::OnEnable() {
    ApplyAsset();
    // The engine enables a component once per activation, so the renderer cannot be
    // listed already: no search of every live renderer on each hand-out from a pool.
    std::vector<Renderer*>& renderers = RenderRegistry::Instance().renderers;
    registrySlot_ = static_cast<int>(renderers.size());
    renderers.push_back(this);
}

void Renderer::OnDisable() {
    const int slot = registrySlot_;
    registrySlot_ = -1;
    RenderRegistry* registry = RenderRegistry::TryInstance();
    if (!registry) return;
    std::vector<Renderer*>& renderers = registry->renderers;
    const auto at = static_cast<size_t>(slot);
    if (slot < 0 || at >= renderers.size() || renderers[at] != this) {
        RenderRegistry::Remove(renderers, this);
        return;
    }
    // The last one takes its place: draws are sorted by state, so the list's order is free.
    Renderer* last = renderers.back();
    renderers.pop_back();
    if (last == this) return;
    renderers[at] = last;
    last->registrySlot_ = slot;
}

bool Renderer::NoteShadowPose(uint32_t pose) {
    if (pose != shadowPose_) {
        shadowPose_ = pose;
        shadowStillFrames_ = 0;
    } else if (shadowStillFrames_ < kStillShadowFrames) {
        ++shadowStillFrames_;
    }
    return stillForShadows();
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
