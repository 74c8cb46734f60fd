#pragma once
// The root of a UI tree and how it reaches the screen:
//   ScreenSpaceOverlay: drawn over everything in window pixels (scaled by a
//     CanvasScaler on the same object).
//   ScreenSpaceCamera: a plane planeDistance in front of worldCamera, filling its view;
//     drawn by that camera. Without a camera it draws as an overlay.
//   WorldSpace: a rectangle in the scene given by the object's Transform and
//     RectTransform (one canvas unit = one local unit); drawn by worldCamera, else by
//     the main camera.
// Screen canvases ignore their own Transform: their rectangle is the screen (or the
// camera's view), with the origin in the middle. A Canvas below another canvas is laid
// out as part of that canvas. raycastTarget false makes the whole canvas decoration
// that pointers pass through (floating hit numbers, health bars).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/field_traits.h"
#include "engine/render/camera.h"
#include "engine/render/ui_draw_list.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas_records.h"

#include <cstdint>

namespace brakmoor {

class CanvasScaler;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
BRAKMOOR_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Component {
    BRAKMOOR_REFLECT(Canvas)
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    Camera* worldCamera() const;
    void SetWorldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // No Canvas above it.
    bool isRootCanvas() const;
    // The scaler (null when none or switched off) and the root rectangle on its object,
    // looked up again only when the object's components change.
    const CanvasScaler* scaler();
    RectTransform* rootRect();
    // Canvas units to window pixels (1 for world canvases), as of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    // Width and height of the canvas rectangle in canvas units: from the last layout, or
    // from when the canvas was enabled or given its camera or mode.
    Vector2 size() const { return size_; }
    // How the canvas reached the screen in the last layout (a camera canvas without a
    // camera counts as an overlay).
    UiDrawList::Space space() const { return drawList_.space; }
    // The camera that projects the canvas in the last layout; null for overlays.
    const Camera* drawingCamera() const { return drawList_.camera; }

    void OnEnable() override;
    void OnDisable() override;
    // Once, for a root canvas, shown or hidden: see UiSystem::Warm.
    void Warm();
    bool warmed() const { return warmed_; }

    UiDrawList& drawList() { return drawList_; }
    const UiDrawList& drawList() const { return drawList_; }
    uint64_t enableOrder() const { return enableOrder_; }
    // What the last layout recorded of the tree (canvas_records.h): the layout's, and
    // its counts for tests.
    CanvasRecords& records() { return records_; }
    const CanvasRecords& records() const { return records_; }

    // Set by the layout pass.
    void SetLayout(float scaleFactor, Vector2 size) {
        scaleFactor_ = scaleFactor;
        size_ = size;
    }

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool raycastTarget_ = true;

    float scaleFactor_ = 1.0f;
    Vector2 size_{0.0f};
    uint64_t enableOrder_ = 0;
    bool warmed_ = false;
    void FindParts();
    CanvasScaler* scaler_ = nullptr;
    RectTransform* rootRect_ = nullptr;
    uint32_t partsStructure_ = 0;
    bool partsFound_ = false;
    UiDrawList drawList_;
    CanvasRecords records_;
};

BRAKMOOR_COMPONENT(Canvas, BRAKMOOR_FIELD_AS(renderMode, renderMode_), BRAKMOOR_FIELD_AS(worldCamera, worldCamera_),
                   BRAKMOOR_FIELD_AS(planeDistance, planeDistance_), BRAKMOOR_FIELD_AS(sortingOrder, sortingOrder_),
                   BRAKMOOR_FIELD_AS(raycastTarget, raycastTarget_));

}  // namespace brakmoor
