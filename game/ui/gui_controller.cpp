/*
 * Finds the GUI camera and main canvas from the registered controller and keeps them in static
 * references, so callers need no controller of their own, only a check for null.
 */
#include "game/ui/gui_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/core/settings/manager_instance.h"

namespace brakmoor {

void GuiController::Awake() {
    // Portrait comes from the display itself, which keeps the 9:16 area.
    _instance = this;
    thisTrans = transform();
}

GuiController* GuiController::instance() { return FindManager(_instance); }

Camera* GuiController::GetGuiCam() {
    if (Camera* cached = guiCam.Get()) return cached;
    // With no controller, or no camera on it, the cache stays empty and the caller gets null; the
    // next call searches again.
    if (GuiController* controller = instance()) guiCam = controller->GetComponent<Camera>();
    return guiCam.Get();
}

Canvas* GuiController::GetMainCanvas() {
    if (Canvas* cached = mainCanvas.Get()) return cached;
    if (GuiController* controller = instance()) mainCanvas = controller->GetComponentInChildren<Canvas>(true);
    return mainCanvas.Get();
}

void GuiController::Reset() { isEnabled = false; }

void GuiController::InitGame() { isEnabled = true; }

}  // namespace brakmoor
