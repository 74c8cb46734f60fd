#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace brakmoor {

Camera* Canvas::worldCamera() const { return worldCamera_.Get(); }

// Size the rectangle at once, so game code reading it in the same frame gets the size.
void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    if (isActiveAndEnabled()) UiSystem::Instance().SizeCanvas(*this);
}

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    // A canvas that is not active is left alone, as OnEnable sizes it later.
    if (isActiveAndEnabled()) UiSystem::Instance().SizeCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    // By registered type, not dynamic_cast: every layout asks it of every canvas.
    const TypeInfo& canvasType = StaticType();
    for (Transform* up = transform()->parent(); up; up = up->parent()) {
        const GameObject& object = *up->gameObject();
        for (int i = 0; i < object.componentCount(); ++i) {
            const Component* component = object.GetComponentAt(i);
            if (!component->GetType().IsA(canvasType)) continue;
            if (component->enabled()) return false;
            break;  // the first canvas on an object is the one that counts
        }
    }
    return true;
}

void Canvas::FindParts() {
    const uint32_t structure = gameObject()->structureCount();
    if (partsFound_ && structure == partsStructure_) return;
    scaler_ = GetComponent<CanvasScaler>();
    rootRect_ = GetComponent<RectTransform>();
    partsStructure_ = structure;
    partsFound_ = true;
}

const CanvasScaler* Canvas::scaler() {
    FindParts();
    // enabled(), not live: a scaler listed after the canvas is not live yet when the
    // canvas enables and sizes itself.
    return scaler_ && scaler_->enabled() ? scaler_ : nullptr;
}

RectTransform* Canvas::rootRect() {
    FindParts();
    return rootRect_;
}

void Canvas::OnEnable() {
    records_.Invalidate();
    UiSystem& system = UiSystem::Instance();
    enableOrder_ = system.AddCanvas(this);
    system.SizeCanvas(*this);
    system.QueueWarm(*this);
}

void Canvas::Warm() {
    if (warmed_ || !isRootCanvas()) return;
    warmed_ = true;
    UiSystem::Instance().Warm(*this);
}

void Canvas::OnDisable() {
    records_.Invalidate();
    if (UiSystem* system = UiSystem::TryInstance()) system->RemoveCanvas(this);
}

}  // namespace brakmoor
