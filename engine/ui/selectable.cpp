/*
 * Tracks presses from the pointer hooks and turns them, with the interactable state, into a tint
 * on the target graphic. The hooks here change just the press count and the inside flag;
 * UpdateTint reads both through isPressed, so the colour waits for its next call. OnDisable drops
 * the press and sets the normal colour itself.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"

#include <algorithm>

namespace brakmoor {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    for (Transform* at = transform(); at; at = at->parent()) {
        const CanvasGroup* group = at->gameObject()->GetComponent<CanvasGroup>();
        // A disabled group is skipped whole, its ignoreParentGroups included.
        if (!group || !group->isActiveAndEnabled()) continue;
        if (!group->interactable()) return false;
        // Comes after the group's own check: it shuts out the groups above, not this one.
        if (group->ignoreParentGroups()) break;
    }
    return true;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* graphic = targetGraphic_.Get()) return graphic;
    return gameObject()->GetComponent<Graphic>();
}

void Selectable::SetColors(const Color& normal, const Color& pressed, const Color& disabled) {
    normalColor_ = normal;
    pressedColor_ = pressed;
    disabledColor_ = disabled;
}

void Selectable::OnPointerDown(const PointerEvent& /*event*/) {
    ++pressCount_;
    pressedInside_ = true;
}

void Selectable::OnPointerUp(const PointerEvent& /*event*/) {
    // A release arriving after ClearPress must not take the count below 0, or the next press would
    // not register.
    pressCount_ = std::max(0, pressCount_ - 1);
    if (pressCount_ == 0) pressedInside_ = false;
}

void Selectable::OnDrag(const PointerEvent& event) { pressedInside_ = event.inside; }

void Selectable::ClearPress() {
    pressCount_ = 0;
    pressedInside_ = false;
}

void Selectable::UpdateTint() {
    if (transition_ != SelectableTransition::ColorTint) return;
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    const Color& state = !IsInteractable() ? disabledColor_ : isPressed() ? pressedColor_ : normalColor_;
    const float k = colorMultiplier_;
    // A channel of 0.78 with multiplier 1.5 is 1.17, capped at 1.
    graphic->SetTint({std::min(state.r * k, 1.0f), std::min(state.g * k, 1.0f), std::min(state.b * k, 1.0f),
                      std::min(state.a * k, 1.0f)});
}

void Selectable::OnDisable() {
    ClearPress();
    // A switched-off control shows its graphic in its normal colour, not pressed or hovered.
    if (Graphic* graphic = targetGraphic(); graphic && transition_ == SelectableTransition::ColorTint) {
        graphic->SetTint(normalColor_);
    }
}

}  // namespace brakmoor
