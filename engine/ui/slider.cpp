/*
 * Maps pointer positions to a value and the value to child anchors. Presses, drags and taps all
 * end in Set, which constrains the value and raises the event only on a real change. A switch
 * delays its reaction: the press records where it began, a long enough drag marks it as slid, and
 * the click toggles only if it did not slide. UpdateVisuals reads the value separately, so setters
 * never touch the fill or handle.
 */
#include "engine/ui/slider.h"

#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

float Slider::Constrain(float value) const {
    // The range may be given backwards, but std::clamp needs its lower bound first.
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    // NaN would pass through the clamp and never compare equal to value_, so it becomes the low
    // end.
    if (std::isnan(value)) value = low;
    value = std::clamp(value, low, high);
    if (wholeNumbers_) value = std::round(value);
    return value;
}

void Slider::Set(float value, bool notify) {
    const float constrained = Constrain(value);
    if (constrained == value_) return;
    // Stored before the event fires, so a listener reading value() sees the new number, and one
    // setting the same value again ends at the check above.
    value_ = constrained;
    if (notify) onValueChanged_.Invoke(MessageArg(value_));
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetRange(float minValue, float maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
    // The old value may lie outside the new range; if constraining alters it, listeners are told.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    // With range 0 to 10 and whole numbers, 0.34 gives 3.4, which Constrain rounds to 3.
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.0f, 1.0f));
}

bool Slider::isSwitch() const { return wholeNumbers_ && std::fabs(maxValue_ - minValue_) == 1.0f; }

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    pressedAt_ = event.position;
    slid_ = false;
    // A switch waits: the press may be a tap, which toggles, or the start of a slide.
    if (!isSwitch()) SetFromPointer(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    Selectable::OnDrag(event);
    if (isSwitch() && !slid_) {
        // Within the slop the press can still become a tap. Once past it slid_ stays set, so
        // coming back near the start keeps sliding.
        if (glm::length(event.position - pressedAt_) <= kSwitchSlop) return;
        slid_ = true;
    }
    SetFromPointer(event);
}

void Slider::OnPointerClick(const PointerEvent& event) {
    Selectable::OnPointerClick(event);
    if (isSwitch() && !slid_) SetValue(value_ == maxValue_ ? minValue_ : maxValue_);
}

void Slider::SetFromPointer(const PointerEvent& event) {
    RectTransform* own = GetComponent<RectTransform>();
    Vector2 local;
    if (!own || !UiSystem::Instance().ScreenToLocal(*own, event.position, local)) return;
    const Rect& rect = own->rect();
    const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    const float extent = vertical ? rect.height : rect.width;
    if (extent <= 0) return;
    // The rect is relative to the pivot, so its lower edge is subtracted first. At width 200 with
    // x at -100, a local x of 50 gives 0.75, or 0.25 when running right to left.
    float t = vertical ? (local.y - rect.y) / extent : (local.x - rect.x) / extent;
    if (direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction_ == SliderDirection::BottomToTop || direction_ == SliderDirection::TopToBottom;
    const bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect_.Get()) {
        Vector2 low(0.0f), high(1.0f);
        if (reversed) {
            // A reversed fill grows from the far end: at t 0.25 it spans 0.75 to 1.
            low[axis] = 1.0f - t;
        } else {
            high[axis] = t;
        }
        fill->SetAnchorMin(low);
        fill->SetAnchorMax(high);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vector2 low(0.0f), high(1.0f);
        // Both anchors meet on the sliding axis, so there the handle's size is its size delta
        // alone, while across it the handle spans the parent.
        low[axis] = high[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchorMin(low);
        handle->SetAnchorMax(high);
    }
}

}  // namespace brakmoor
