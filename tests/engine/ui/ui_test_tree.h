/*
 * Helpers that create an object, attach its components and hand back the one a test goes on to
 * configure; the image and button makers build on MakeElement.
 */
#pragma once
// Builds small UI trees in code for the UI tests.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

#include <string_view>

namespace brakmoor::ui_test {

// The object has no parent. The default match of 0 scales by width: on a 540 pixel wide screen
// 1080 units fit across, so a unit is half a pixel.
inline Canvas* MakeCanvas(std::string_view name, float match = 0.0f, int sortingOrder = 0) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<RectTransform>();
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(match);
    return canvas;
}

// By default a 100 x 100 box in the middle of its parent. size is added to the anchor span, so
// anchors {0, 0} and {1, 1} with size {0, 0} fill the parent.
struct Placement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f};
    Vector2 size{100.0f, 100.0f};
};

inline RectTransform* MakeElement(std::string_view name, Transform* parent, const Placement& placement) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(placement.anchorMin);
    rect->SetAnchorMax(placement.anchorMax);
    rect->SetPivot(placement.pivot);
    rect->SetAnchoredPosition(placement.position);
    rect->SetSizeDelta(placement.size);
    return rect;
}

inline Image* MakeImage(std::string_view name, Transform* parent, const Placement& placement) {
    return MakeElement(name, parent, placement)->gameObject()->AddComponent<Image>();
}

// Button and Image share one object, so GetComponent<Image>() on the result finds the picture.
inline Button* MakeButton(std::string_view name, Transform* parent, const Placement& placement) {
    Image* image = MakeImage(name, parent, placement);
    return image->gameObject()->AddComponent<Button>();
}

}  // namespace brakmoor::ui_test
