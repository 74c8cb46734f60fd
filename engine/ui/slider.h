#pragma once
// A value between minValue and maxValue set by pressing or dragging along the slider's
// rectangle; fillRect and handleRect (optional children) are stretched and moved to
// show it. onValueChanged passes the new value (a number) when it changes.
// A switch (whole numbers, two values) toggles on a tap anywhere on it; a press that
// moves more than kSwitchSlop pixels slides it instead, and its release does not toggle.

#include "engine/data/field_traits.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace brakmoor {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
BRAKMOOR_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable {
    BRAKMOOR_REFLECT(Slider)
public:
    float value() const { return value_; }
    // Clamped (and rounded with wholeNumbers); onValueChanged fires when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection direction) { direction_ = direction; }
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* rect) { fillRect_ = rect; }
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* rect) { handleRect_ = rect; }
    UiEvent& onValueChanged() { return onValueChanged_; }
    static constexpr float kSwitchSlop = 12.0f;
    bool isSwitch() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    // Puts the fill and handle where the value says; before their layout each frame.
    void UpdateVisuals();

private:
    float Constrain(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(const PointerEvent& event);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    UiEvent onValueChanged_;
    Vector2 pressedAt_{0.0f};
    bool slid_ = false;  // this press moved a switch by dragging
};

BRAKMOOR_COMPONENT(Slider, BRAKMOOR_BASE(Selectable), BRAKMOOR_FIELD_AS(minValue, minValue_), BRAKMOOR_FIELD_AS(maxValue, maxValue_),
                   BRAKMOOR_FIELD_AS(wholeNumbers, wholeNumbers_), BRAKMOOR_FIELD_AS(value, value_), BRAKMOOR_FIELD_AS(direction, direction_),
                   BRAKMOOR_FIELD_AS(fillRect, fillRect_), BRAKMOOR_FIELD_AS(handleRect, handleRect_),
                   BRAKMOOR_FIELD_AS(onValueChanged, onValueChanged_));

}  // namespace brakmoor
