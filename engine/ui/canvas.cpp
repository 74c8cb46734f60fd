#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace brakmoor {

Camera* Canvas::worldCamera() const { return worldCamera_.Get(); }

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

bool Canvas::isRootCanvas() const {
    for (Transform* up = transform()->parent(); up; up = up->parent()) {
        if (Canvas* canvas = up->gameObject()->GetComponent<Canvas>(); canvas && canvas->enabled()) return false;
    }
    return true;
}

void Canvas::OnEnable() { enableOrder_ = UiSystem::Instance().AddCanvas(this); }

void Canvas::OnDisable() {
    if (UiSystem* system = UiSystem::TryInstance()) system->RemoveCanvas(this);
}

}  // namespace brakmoor
