#pragma once
// A horizontal pager: a finger (or the mouse) dragged sideways moves a continuous
// position measured in items; on release it snaps to a whole item, projecting the
// flick, and glides there on a critically damped spring. startArea, when set, limits
// the drags it takes to those that begin on that UI element.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

#include <array>
#include <cstdint>

namespace brakmoor {

class SwipeControl : public Component {
    BRAKMOOR_REFLECT(SwipeControl)
public:
    static constexpr int kFingers = 5;
    static constexpr float kSmoothTime = 0.3f;
    static constexpr float kOvershoot = 0.12f;

    bool controlEnabled = true;
    bool skipAutoSetup = false;
    bool allowInput = true;
    float itemWidth = 1.0f;
    int32_t startValue = 0;
    int32_t currentValue = 0;
    int32_t maxValue = 0;
    float smoothValue = 0.0f;
    float maxSpeed = 20.0f;
    bool debug = false;
    Ref<RectTransform> startArea;
    // Pixels a press may move and still count as a tap on what lies under it.
    float dragTolerance = 12.0f;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void Setup();
    // The press that drives the pager now (or ended this frame) moved beyond dragTolerance.
    bool lastPressWasDrag() const { return dragged_; }
    float velocity() const { return xVelocity; }

private:
    bool StartsInArea(Vector2 point) const;
    void BeginDrag(Vector2 point);
    void Follow(Vector2 point);
    void ReleaseSnap();
    void PushHistory();
    static float GetAvgValue(const std::array<float, kFingers>& values);
    static void FillArrayWithValue(std::array<float, kFingers>& values, float value);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

    float partFactor = 1.0f;
    bool touched = false;
    std::array<int, kFingers> fingerStartArea{};
    int mouseStartArea = 0;
    float smoothStartPos = 0.0f;
    float smoothDragOffset = 0.5f;
    std::array<float, kFingers> prevSmoothValue{};
    float realtimeStamp = 0.0f;
    float xVelocity = 0.0f;
    Vector2 mStartPos{0.0f};
    Vector2 pos{0.0f};
    Vector2 pressStart_{0.0f};
    bool dragged_ = false;
};

BRAKMOOR_COMPONENT(SwipeControl, BRAKMOOR_FIELD(controlEnabled), BRAKMOOR_FIELD(skipAutoSetup), BRAKMOOR_FIELD(allowInput),
                   BRAKMOOR_FIELD(itemWidth), BRAKMOOR_FIELD(startValue), BRAKMOOR_FIELD(currentValue),
                   BRAKMOOR_FIELD(maxValue), BRAKMOOR_FIELD(maxSpeed), BRAKMOOR_FIELD(debug), BRAKMOOR_FIELD(startArea),
                   BRAKMOOR_FIELD(dragTolerance), BRAKMOOR_METHOD(Setup));

}  // namespace brakmoor
