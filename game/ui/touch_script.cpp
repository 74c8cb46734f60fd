/*
 * Turns touches into results that other code can read: the object pressed, released on, clicked or
 * dragged over, and the last swipe and pinch. Each Update reads touch 0 for presses, then strokes
 * and pinches, and last, when isDragEnabled is set, the mouse pointer for drags. Objects are found
 * by a physics ray from the camera, limited to touchLayer. While isPopupPresent is set, none of
 * this tracking runs.
 */
#include "game/ui/touch_script.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

#include <cmath>

namespace brakmoor {
namespace {
constexpr float kRayLength = 2147483648.0f;  // 2^31: as good as unlimited
constexpr float kDragStep = 5.0f;            // pixels the pointer moves before a new ray
}  // namespace

void TouchScript::Awake() { mainCam = Camera::main(); }

void TouchScript::ResetShared() {
    TouchingObject = nullptr;
    TouchedObject = nullptr;
    ClickedObject = nullptr;
    DragObject = nullptr;
    isDragEnabled = false;
    isPopupPresent = false;
    Swipe = SwipeType::None;
    Pinch = PinchType::Increase;
}

// Forgetting the pressed object in mid-press keeps the coming release from counting as a click.
void TouchScript::ClearCurrTouchObject() { currObj = nullptr; }

GameObject* TouchScript::ObjectAt(Vector2 screenPoint) const {
    Camera* camera = mainCam.Get();
    // The camera cached in Awake may be gone, so the current main camera stands in for this call.
    if (!camera) camera = Camera::main();
    if (!camera) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Vector3(screenPoint, 0.0f)), hit, kRayLength, touchLayer)) {
        return nullptr;
    }
    Transform* transform = hit.transform();
    return transform ? transform->gameObject() : nullptr;
}

void TouchScript::Update() {
    if (isPopupPresent) {
        // Drops a running drag once, on the first frame under the popup; the other results keep
        // their values.
        if (isFirstTouch) {
            DragObject = nullptr;
            isFirstTouch = false;
        }
        return;
    }
    TrackTouches();
    DetectSwipeAndPinch();
    if (isDragEnabled) TrackDrag();
}

void TouchScript::TrackTouches() {
    if (Input::touchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        // The results of the last release stay readable until this next press.
        TouchedObject = nullptr;
        ClickedObject = nullptr;
        if (GameObject* hit = ObjectAt(touch.position)) {
            TouchingObject = hit;
            currObj = hit;
        }
    } else if (touch.phase == TouchPhase::Ended) {
        TouchingObject = nullptr;
        if (GameObject* hit = ObjectAt(touch.position)) {
            TouchedObject = hit;
            // A click needs the release to hit currObj, the last object a press hit; releasing on
            // another object sets only TouchedObject.
            if (hit == currObj.Get()) ClickedObject = hit;
        }
    }
}

SwipeType TouchScript::Classify(Vector2 stroke, float sensitivity) {
    if (std::sqrt(stroke.x * stroke.x + stroke.y * stroke.y) <= sensitivity) return SwipeType::SamePosition;
    // The longer axis decides, and a tie counts as sideways. With a sensitivity of 50, a stroke of
    // (30, -80) is about 85 long and gives Down, while (40, 40) gives Right.
    if (std::abs(stroke.y) > std::abs(stroke.x)) return stroke.y > 1.0f ? SwipeType::Up : SwipeType::Down;
    return stroke.x >= 1.0f ? SwipeType::Right : SwipeType::Left;
}

void TouchScript::DetectSwipeAndPinch() {
    const int count = Input::touchCount();
    if (count == 0) return;
    const Touch first = Input::GetTouch(0);
    if (first.phase == TouchPhase::Began) LastPosition = first.position;
    if (first.phase == TouchPhase::Ended) {
        // Holds the stroke from press to release, not a position.
        UpPosition = first.position - LastPosition;
        Swipe = Classify(UpPosition, SwipeSensivity);
    }
    if (count >= 2) {
        const Touch second = Input::GetTouch(1);
        if (second.phase == TouchPhase::Began) InitialDistance = glm::distance(first.position, second.position);
        if (first.phase == TouchPhase::Moved && second.phase == TouchPhase::Moved) {
            const float distance = glm::distance(first.position, second.position);
            // Compared with the gap at which the second finger landed, not with the last frame:
            // after landing 200 apart, 260 and then 230 both read Increase, and 180 reads
            // Decrease. An equal gap keeps the previous value.
            if (distance < InitialDistance) Pinch = PinchType::Decrease;
            if (distance > InitialDistance) Pinch = PinchType::Increase;
            return;
        }
    }
    // Reached on frames with touches where the two fingers are not both moving, so a pinch lapses
    // when either rests.
    Pinch = PinchType::None;
}

void TouchScript::TrackDrag() {
    const bool held = Input::GetMouseButton(0);
    if (held) {
        const Vector3 pointer = Input::mousePosition();
        // prevPos follows the pointer on every held frame, so the distance is that between two
        // frames: 8 pixels cast a ray, 3 do not. A ray that hits nothing leaves DragObject as it
        // was.
        if (glm::distance(pointer, prevPos) > kDragStep) {
            if (GameObject* hit = ObjectAt(Vector2(pointer))) {
                DragObject = hit;
                isFirstTouch = true;
            }
        }
        prevPos = pointer;
    }
    // isFirstTouch means that a drag has set DragObject, so the clearing happens once per drag.
    if ((Input::GetMouseButtonUp(0) || !held) && isFirstTouch) {
        DragObject = nullptr;
        isFirstTouch = false;
    }
}

}  // namespace brakmoor
