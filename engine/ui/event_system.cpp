/*
 * Puts world input's questions to the UI system; while there is none, no pointer is over the UI or
 * taken and no object is found.
 */
#include "engine/ui/event_system.h"

#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace brakmoor {

bool EventSystem::IsPointerOverUI(int fingerId) {
    const UiSystem* system = UiSystem::TryInstance();
    return system && system->IsPointerOverUI(fingerId);
}

bool EventSystem::IsPointerTaken(int fingerId) {
    const UiSystem* system = UiSystem::TryInstance();
    return system && system->IsPointerTaken(fingerId);
}

bool EventSystem::IsPointerOverUI() {
    const UiSystem* system = UiSystem::TryInstance();
    return system && system->IsAnyPointerOverUI();
}

GameObject* EventSystem::ObjectAt(Vector2 screenPoint) {
    UiSystem* system = UiSystem::TryInstance();
    if (!system) return nullptr;
    Graphic* graphic = system->Raycast(screenPoint);
    // This is the graphic's own object: a label hit inside a button gives the label, not the
    // button.
    return graphic ? graphic->gameObject() : nullptr;
}

}  // namespace brakmoor
