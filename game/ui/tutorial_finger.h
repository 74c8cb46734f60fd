#pragma once
// The tutorial's finger, drawn from rounded shapes (data/prefabs/ui/gui.json): while the
// tutorial shows it glides from where the data put it onto the game's aim target (the
// nearest live opponent ahead, the boss's head in a boss fight: the point the bot holds
// and the aim assist aims at) and holds there, following it, with a ring pressed under
// its tip; with nothing to aim at it goes back to its rest. Its tip is its pivot. Under
// reduced motion it stands on the target at once and the ring does not pulse.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"

#include <memory>

namespace brakmoor {

class AimFinder;
class GameObject;
class RectTransform;

class TutorialFinger : public Component {
    BRAKMOOR_REFLECT(TutorialFinger)
public:
    float glideSeconds = 0.35f;  // time constant of the glide
    float holdDistance = 12.0f;  // canvas units from the target that count as on it
    Ref<GameObject> touchRing;   // shown while it holds

    TutorialFinger();
    ~TutorialFinger() override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool holding() const { return holding_; }
    // Where the tip is, in window pixels from the bottom left.
    Vector2 TipOnScreen() const;

private:
    std::unique_ptr<AimFinder> finder_;
    Ref<RectTransform> rect_;
    Vector2 rest_{0.0f};
    Vector3 ringScale_{1.0f};
    float pulse_ = 0;
    bool holding_ = false;
};

BRAKMOOR_COMPONENT(TutorialFinger, BRAKMOOR_FIELD(glideSeconds), BRAKMOOR_FIELD(holdDistance),
                   BRAKMOOR_FIELD(touchRing));

}  // namespace brakmoor
