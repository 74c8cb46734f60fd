#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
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
    if (isActiveAndEnabled()) UiSystem::Instance().SizeCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    for (Transform* up = transform()->parent(); up; up = up->parent()) {
        if (Canvas* canvas = up->gameObject()->GetComponent<Canvas>(); canvas && canvas->enabled()) return false;
    }
    return true;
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
