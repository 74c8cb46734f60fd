#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the
// parent), pivot (fraction of its own rect), anchored position (pivot from the anchor
// point) and size delta (size beyond the anchors' span); data written for these five
// numbers lays out the same at any screen size.
//
// It is a component next to the object's Transform (which stays the engine's one
// Transform class): each layout pass writes the object's local position x, y from the
// anchors and the anchored position, keeping z, rotation and scale. When something else
// moved the Transform since the last pass (game code setting localPosition), the pass
// takes that as the new anchored position, so either way of placing works. Data files
// place UI elements with anchoredPosition; a "position" given too is overwritten by the
// first pass.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/rect.h"
#include "engine/core/reflect.h"

namespace brakmoor {

class RectTransform : public Component {
    BRAKMOOR_REFLECT(RectTransform)
public:
    enum class Axis { Horizontal, Vertical };

    const Vector2& anchorMin() const { return anchorMin_; }
    const Vector2& anchorMax() const { return anchorMax_; }
    const Vector2& pivot() const { return pivot_; }
    const Vector2& sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(const Vector2& value) { Change(anchorMin_, value); }
    void SetAnchorMax(const Vector2& value) { Change(anchorMax_, value); }
    void SetPivot(const Vector2& value) { Change(pivot_, value); }
    void SetSizeDelta(const Vector2& value) { Change(sizeDelta_, value); }
    // Grows whenever anchors, pivot or size delta change (the position is the Transform's).
    uint32_t changes() const { return changes_; }
    // Moves the Transform at once when the element was laid out before.
    void SetAnchoredPosition(const Vector2& value);

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
    Vector2 offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }
    void SetOffsetMin(const Vector2& value);
    void SetOffsetMax(const Vector2& value);
    // Makes the rect this wide (or high) with the anchors it has.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local units, relative to the pivot, as of the last layout pass.
    const Rect& rect() const { return rect_; }
    // Local units to canvas units, as of the last layout pass.
    const Matrix4& canvasMatrix() const { return canvasMatrix_; }
    bool laidOut() const { return placed_; }

    // One layout step: parentRect in the parent's local units.
    void Place(const Rect& parentRect);
    // The rectangle Place would give, without placing anything.
    Rect RectIn(const Rect& parentRect) const;
    // The root of a screen canvas: the whole canvas, pivot in the middle.
    void PlaceAsCanvas(const Vector2& canvasSize);
    // The root of a world canvas: its own size and pivot; the Transform places it.
    void PlaceAsRoot();
    void SetCanvasMatrix(const Matrix4& matrix) { canvasMatrix_ = matrix; }

private:
    void Change(Vector2& field, const Vector2& value) {
        if (field == value) return;
        field = value;
        ++changes_;
    }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0.0f};
    Vector2 sizeDelta_{100.0f, 100.0f};

    // Layout state.
    bool placed_ = false;
    Vector2 anchorReference_{0.0f};  // where anchoredPosition (0, 0) puts the pivot
    Vector3 lastLocal_{0.0f};
    Vector2 parentSize_{0.0f};
    Rect rect_;
    Matrix4 canvasMatrix_{1.0f};
    uint32_t changes_ = 0;
};

BRAKMOOR_COMPONENT(RectTransform, BRAKMOOR_FIELD_AS(anchorMin, anchorMin_), BRAKMOOR_FIELD_AS(anchorMax, anchorMax_),
                   BRAKMOOR_FIELD_AS(pivot, pivot_), BRAKMOOR_FIELD_AS(anchoredPosition, anchoredPosition_),
                   BRAKMOOR_FIELD_AS(sizeDelta, sizeDelta_));

}  // namespace brakmoor
