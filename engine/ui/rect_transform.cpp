/*
 * Converts between anchors and the Transform's local position. Place computes the anchor reference
 * point from the parent's rect, writes the position and remembers it in lastLocal_, which is how
 * the next pass notices a move made elsewhere. Until the first Place the stored anchored position
 * counts; afterwards it is read back from the Transform.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/transform.h"

namespace brakmoor {

Vector2 RectTransform::anchoredPosition() const {
    if (!placed_) return anchoredPosition_;
    return Vector2(transform()->localPosition()) - anchorReference_;
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchoredPosition_ = value;
    if (!placed_) return;
    Transform* own = transform();
    const Vector3 local(anchorReference_ + value, own->localPosition().z);
    own->SetLocalPosition(local);
    // Recorded so that the next Place does not mistake this move for one made elsewhere.
    lastLocal_ = local;
}

void RectTransform::SetOffsetMin(const Vector2& value) {
    // Read before the size changes, since offsetMax depends on it. With pivot 0.5 and edges at -50
    // and 50, a new minimum of -30 gives size 80 and position 10, so the upper edge stays at 50.
    const Vector2 max = offsetMax();
    Change(sizeDelta_, max - value);
    SetAnchoredPosition(value + sizeDelta_ * pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& value) {
    const Vector2 min = offsetMin();
    Change(sizeDelta_, value - min);
    SetAnchoredPosition(min + sizeDelta_ * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 wanted = sizeDelta_;
    // Only the part beyond the anchors' span is stored: a width of 300 under a 400 wide parent
    // with anchors 0 and 1 gives -100.
    wanted[i] = size - parentSize_[i] * (anchorMax_[i] - anchorMin_[i]);
    Change(sizeDelta_, wanted);
}

void RectTransform::Place(const Rect& parentRect) {
    const Vector2 parentMin(parentRect.x, parentRect.y);
    parentSize_ = {parentRect.width, parentRect.height};
    const Vector2 lower = parentMin + parentSize_ * anchorMin_;
    const Vector2 upper = parentMin + parentSize_ * anchorMax_;
    // For a parent from -200 to 200 with anchors 0.25 and 0.75, the span runs from -100 to 100,
    // and a size delta of -20 leaves 180.
    const Vector2 size = upper - lower + sizeDelta_;
    const Vector2 reference = lower + (upper - lower) * pivot_;

    Transform* own = transform();
    const Vector3 local = own->localPosition();
    Vector3 target(reference + anchoredPosition_, local.z);
    if (placed_ && local != lastLocal_) {
        // Moved by someone else since the last pass: that is the new anchored position.
        anchoredPosition_ = Vector2(local) - anchorReference_;
        // With an unmoved reference the position is kept exactly, so no rounding from subtracting
        // and adding back causes another write.
        target = reference == anchorReference_ ? local : Vector3(reference + anchoredPosition_, local.z);
    }
    if (target != local) own->SetLocalPosition(target);
    lastLocal_ = target;
    anchorReference_ = reference;
    placed_ = true;
    rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 parentSize(parentRect.width, parentRect.height);
    const Vector2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::PlaceAsCanvas(const Vector2& canvasSize) {
    // Assigned directly rather than through Change, so changes() does not grow.
    anchorMin_ = anchorMax_ = pivot_ = Vector2(0.5f);
    anchoredPosition_ = Vector2(0.0f);
    sizeDelta_ = canvasSize;
    parentSize_ = Vector2(0.0f);
    rect_ = Rect(-0.5f * canvasSize.x, -0.5f * canvasSize.y, canvasSize.x, canvasSize.y);
}

void RectTransform::PlaceAsRoot() {
    parentSize_ = Vector2(0.0f);
    rect_ = Rect(-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y);
}

}  // namespace brakmoor
