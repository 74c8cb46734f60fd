#pragma once
// Placement of one UI element of a screen: where it goes when its screen opens
// (targetPos) and closes (exitPos; zero means back where it started). A tweened move
// glides there over tweenDuration with an ease-out; with tweening switched off every
// move is made at once, to the same place. Local positions of a UI element are its
// anchored position (x, y), as the data places it.

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace brakmoor {

class RectTransform;

class GuiMove : public Component {
    BRAKMOOR_REFLECT(GuiMove)
public:
    // The one switch for animated screen moves (a reduced-motion setting turns it off).
    static inline bool tweenEnabled = true;

    Vector3 targetPos{0.0f};
    Vector3 exitPos{0.0f};
    bool ignoreTimeScale = true;
    bool isLocal = true;
    float tweenDuration = 0.5f;

    void Awake() override;
    void Update() override;

    void InitialseCompement(bool shouldTween);
    void Reset(bool shouldTween);

    const Vector3& initialPosition() const { return initPos; }
    bool isMoving() const { return moving_; }

private:
    void MoveToPos(bool shouldTween, const Vector3& position);
    Vector3 Position() const;
    void Place(const Vector3& position);

    Vector3 initPos{0.0f};
    Ref<Transform> trans;
    Ref<RectTransform> rect_;
    bool moving_ = false;
    float elapsed_ = 0.0f;
    Vector3 from_{0.0f};
    Vector3 to_{0.0f};
};

BRAKMOOR_COMPONENT(GuiMove, BRAKMOOR_FIELD(targetPos), BRAKMOOR_FIELD(exitPos), BRAKMOOR_FIELD(ignoreTimeScale),
                   BRAKMOOR_FIELD(isLocal), BRAKMOOR_FIELD(tweenDuration));

}  // namespace brakmoor
