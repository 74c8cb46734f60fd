#pragma once
// A game controller's aim during a run: the left stick moves a point over the screen
// and the helicopter aims along it as along a held finger; the right trigger or A
// fires. The point shows as a cross (data/prefabs/ui/pad_aim.json) while a pad is
// plugged in and a run goes on, once the fade cover is off; in menus, on the pause card
// and on the level-over popup the stick and A are the menus' again. The point is in
// screen pixels from the bottom left, as touches are.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"

namespace brakmoor {

class GameObject;

class PadAimPoint : public Component {
    BRAKMOOR_REFLECT(PadAimPoint)
public:
    float speed = 0.9f;               // screen heights a second with the stick at its rim
    Vector2 startAt{0.5f, 0.6f};      // where a run's aim starts, as fractions of the screen
    float triggerFires = 0.5f;        // how far the right trigger is pulled to fire
    Ref<GameObject> mark;             // the cross drawn at the point

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The live one, or null (never searched for: the helicopter asks every frame).
    static PadAimPoint* Instance();
    // A pad is plugged in during a run that is not paused nor over (its popup up).
    bool aiming() const { return aiming_; }
    // Aiming, with the trigger pulled or A held.
    bool firing() const { return firing_; }
    Vector2 point() const { return point_; }

private:
    void PlaceMark();

    static inline Ref<PadAimPoint> _instance;
    Vector2 point_{0.0f};
    bool aiming_ = false;
    bool firing_ = false;
};

BRAKMOOR_COMPONENT(PadAimPoint, BRAKMOOR_FIELD(speed), BRAKMOOR_FIELD(startAt), BRAKMOOR_FIELD(triggerFires),
                   BRAKMOOR_FIELD(mark));

}  // namespace brakmoor
