/*
 * Moves one UI element between its opening and closing places. InitialseCompement and Reset pick
 * the destination; MoveToPos then either places the element at once or records start, end and a
 * zeroed clock for Update to advance. Position and Place must choose the same coordinate space, or
 * a move would start with a jump.
 */
#include "game/ui/gui_move.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace brakmoor {

void GuiMove::Awake() {
    trans = transform();
    rect_ = GetComponent<RectTransform>();
    // Must follow the rect_ lookup, which decides the coordinates Position reads.
    initPos = Position();
}

void GuiMove::Update() {
    if (!moving_) return;
    elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // With a duration of 0.5, 0.25 seconds gives t = 0.5 and an eased 0.875.
    const float t = tweenDuration > 0.0f ? std::min(elapsed_ / tweenDuration, 1.0f) : 1.0f;
    // Ease-out cubic: quick to leave, gentle to arrive.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    Place(from_ + (to_ - from_) * eased);
    if (t >= 1.0f) moving_ = false;
}

void GuiMove::InitialseCompement(bool shouldTween) {
    if (!gameObject()->activeSelf()) return;
    moving_ = false;
    Place(initPos);
    MoveToPos(shouldTween, targetPos);
}

void GuiMove::Reset(bool shouldTween) {
    if (!gameObject()->activeSelf()) return;
    MoveToPos(shouldTween, exitPos == Vector3(0.0f) ? initPos : exitPos);
}

void GuiMove::MoveToPos(bool shouldTween, const Vector3& position) {
    if (!shouldTween || !tweenEnabled || tweenDuration <= 0.0f) {
        moving_ = false;
        Place(position);
        return;
    }
    // Starting from the current place lets an interrupted move turn round without a jump.
    from_ = Position();
    to_ = position;
    elapsed_ = 0.0f;
    moving_ = true;
}

Vector3 GuiMove::Position() const {
    Transform* own = transform();
    if (isLocal && rect_) return Vector3(rect_->anchoredPosition(), own->localPosition().z);
    return isLocal ? own->localPosition() : own->position();
}

void GuiMove::Place(const Vector3& position) {
    Transform* own = transform();
    if (isLocal && rect_) {
        rect_->SetAnchoredPosition(Vector2(position));
    } else if (isLocal) {
        own->SetLocalPosition(position);
    } else {
        own->SetPosition(position);
    }
}

}  // namespace brakmoor
