#pragma once
// Base of the controls (Button, Slider): whether it takes pointers (interactable, the
// component enabled, and no CanvasGroup above turning it off), and the colour tint of
// its target graphic for the normal, pressed and disabled states.
//
// A control that is not interactable still sits under the pointer: its graphic blocks
// what lies below, it just does nothing. Disabling the component instead (or turning
// the graphic's raycastTarget off) is the other way to switch the clickable part off
// while it stays visible.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/field_traits.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"
#include "engine/core/reflect.h"

namespace brakmoor {

enum class SelectableTransition { None, ColorTint };
BRAKMOOR_ENUM(SelectableTransition, None, ColorTint)

class Selectable : public Component {
    BRAKMOOR_REFLECT(Selectable)
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    // Interactable, enabled and active, and allowed by every CanvasGroup above.
    bool IsInteractable() const;
    // False: it takes taps only, and the arrows and Tab pass it by (a dimmed backdrop that
    // closes its card would otherwise catch the focus wherever the card leaves it bare).
    bool navigable() const { return navigable_; }
    void SetNavigable(bool value) { navigable_ = value; }

    // The graphic that shows the state: the one set, else the Graphic on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
    SelectableTransition transition() const { return transition_; }
    void SetTransition(SelectableTransition transition) { transition_ = transition; }
    const Color& normalColor() const { return normalColor_; }
    const Color& pressedColor() const { return pressedColor_; }
    const Color& disabledColor() const { return disabledColor_; }
    void SetColors(const Color& normal, const Color& pressed, const Color& disabled);
    bool isPressed() const { return pressCount_ > 0 && pressedInside_; }

    // Pointer hooks, called by the UI for the topmost control under a pointer.
    virtual void OnPointerDown(const PointerEvent& event);
    virtual void OnPointerUp(const PointerEvent& event);
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& event);
    // The press went away without a release (the control was disabled or destroyed).
    void ClearPress();

    // Applies the colour of the current state to the target graphic; once a frame.
    void UpdateTint();

    void OnDisable() override;

private:
    bool interactable_ = true;
    bool navigable_ = true;
    Ref<Graphic> targetGraphic_;
    SelectableTransition transition_ = SelectableTransition::ColorTint;
    Color normalColor_ = Color::White();
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier_ = 1.0f;

    int pressCount_ = 0;
    bool pressedInside_ = false;
};

BRAKMOOR_COMPONENT(Selectable, BRAKMOOR_FIELD_AS(interactable, interactable_), BRAKMOOR_FIELD_AS(navigable, navigable_),
                   BRAKMOOR_FIELD_AS(targetGraphic, targetGraphic_),
                   BRAKMOOR_FIELD_AS(transition, transition_), BRAKMOOR_FIELD_AS(normalColor, normalColor_),
                   BRAKMOOR_FIELD_AS(pressedColor, pressedColor_), BRAKMOOR_FIELD_AS(disabledColor, disabledColor_),
                   BRAKMOOR_FIELD_AS(colorMultiplier, colorMultiplier_));

}  // namespace brakmoor
