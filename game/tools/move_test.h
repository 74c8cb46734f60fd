#pragma once
// A development aid: walks its object towards target at one unit per second and logs
// the way it goes.

#include "engine/core/reflect.h"

namespace brakmoor {

class MoveTest : public Component {
    BRAKMOOR_REFLECT(MoveTest)
public:
    Ref<Transform> target;

    void Update() override;
};

BRAKMOOR_COMPONENT(MoveTest, BRAKMOOR_FIELD(target));

}  // namespace brakmoor
