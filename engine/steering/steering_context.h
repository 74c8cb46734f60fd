#pragma once
// Context steering: the directions around the object (in the plane across `up`) are
// slots; every behaviour adds its targets to one objective's slots; slots whose danger
// is above the least danger found (plus a tolerance) are masked, and the unmasked slot
// of most interest, refined between its neighbours, is the decided direction. The
// decision also gives one value per objective: each objective's value in that
// direction. Nowhere to go (no interest anywhere unmasked) decides zero.
//
// Decided lazily on first read in a frame (and again when a behaviour's targets
// change), so readers need no update order.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/steering/seek_behaviour.h"

#include <span>
#include <vector>

namespace brakmoor {

class SteeringContext : public Component {
    BRAKMOOR_REFLECT(SteeringContext)
public:
    int resolution = 16;
    Vector3 up{0, 1, 0};
    int objectiveCount = 2;
    int interestObjective = 0;
    int dangerObjective = 1;  // negative: no masking
    float dangerTolerance = 0.05f;
    // Empty: every SeekBehaviour on this object and its children.
    std::vector<Ref<SeekBehaviour>> behaviours;

    void Awake() override;
    void OnEnable() override;

    const Vector3& direction();
    // The value of an objective in the decided direction; 0 for an unknown objective.
    float value(int objective);
    std::span<const float> values();
    // Decides now, whatever frame it is.
    void Decide();

private:
    void Prepare();
    bool Stale() const;
    uint32_t TargetsVersion() const;
    Vector3 SlotDirection(float slot) const;

    std::vector<float> maps_;  // objectiveCount x resolution
    std::vector<unsigned char> masked_;
    std::vector<float> values_;
    std::vector<Ref<SeekBehaviour>> found_;
    std::vector<SeekBehaviour*> scratch_;
    Vector3 forward_{0, 0, 1};
    Vector3 side_{1, 0, 0};
    Vector3 decided_{0.0f};
    int64_t decidedFrame_ = -1;
    uint32_t decidedVersion_ = 0;
    bool prepared_ = false;
};

BRAKMOOR_COMPONENT(SteeringContext, BRAKMOOR_COUNT(resolution, 4, 128), BRAKMOOR_FIELD(up), BRAKMOOR_COUNT(objectiveCount, 1, 8), BRAKMOOR_FIELD(interestObjective),
                   BRAKMOOR_FIELD(dangerObjective), BRAKMOOR_FIELD(dangerTolerance), BRAKMOOR_FIELD(behaviours));

}  // namespace brakmoor
