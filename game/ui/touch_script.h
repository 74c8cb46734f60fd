#pragma once
// What the first finger does on 3D objects, published for any component to poll: the
// object a touch began on and ended on, a click (ended on the one it began on), the
// object under a drag, the direction of a finished stroke and a two-finger pinch. While
// a popup is up, drag tracking is suspended.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/physics/layer_mask.h"

namespace brakmoor {

class Camera;

enum class SwipeType { None = 0, SamePosition = 1, Left = 2, Right = 3, Up = 4, Down = 5 };
BRAKMOOR_ENUM(SwipeType, None, SamePosition, Left, Right, Up, Down)

enum class PinchType { Increase = 0, Decrease = 1, None = 2 };
BRAKMOOR_ENUM(PinchType, Increase, Decrease, None)

class TouchScript : public Component {
    BRAKMOOR_REFLECT(TouchScript)
public:
    static inline Ref<GameObject> TouchingObject;
    static inline Ref<GameObject> TouchedObject;
    static inline Ref<GameObject> ClickedObject;
    static inline Ref<GameObject> DragObject;
    static inline bool isDragEnabled = false;
    static inline SwipeType Swipe = SwipeType::None;
    static inline PinchType Pinch = PinchType::Increase;

    float SwipeSensivity = 50.0f;
    bool MultiplatformTouch = true;
    LayerMask touchLayer{0xFFFFFFFFu};

    void Awake() override;
    void Update() override;

    static bool PopUpPresent() { return isPopupPresent; }
    static void SetPopUpPresent(bool present) { isPopupPresent = present; }
    void ClearCurrTouchObject();
    // The published state as at start-up (tests and scene changes).
    static void ResetShared();
    // The stroke class for a lift minus press of this many pixels.
    static SwipeType Classify(Vector2 stroke, float sensitivity);

private:
    GameObject* ObjectAt(Vector2 screenPoint) const;
    void TrackTouches();
    void DetectSwipeAndPinch();
    void TrackDrag();

    static inline bool isPopupPresent = false;
    Ref<GameObject> currObj;
    float InitialDistance = 0.0f;
    bool isFirstTouch = true;
    Vector3 prevPos{0.0f};
    Ref<Camera> mainCam;
    Vector2 LastPosition{0.0f};
    Vector2 UpPosition{0.0f};
};

BRAKMOOR_COMPONENT(TouchScript, BRAKMOOR_FIELD(SwipeSensivity), BRAKMOOR_FIELD(MultiplatformTouch), BRAKMOOR_FIELD(touchLayer),
                   BRAKMOOR_METHOD(ClearCurrTouchObject));

}  // namespace brakmoor
