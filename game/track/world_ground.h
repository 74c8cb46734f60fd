#pragma once
// The world's ground around the track: a long strip that keeps under the main camera in
// whole steps along z, since the track runs on for as long as the run lasts.

#include "engine/core/reflect.h"

namespace brakmoor {

class WorldGround : public Component {
    BRAKMOOR_REFLECT(WorldGround)
public:
    float step = 50;  // the strip moves by whole steps so its pattern stays put

    void LateUpdate() override;
};

BRAKMOOR_COMPONENT(WorldGround, BRAKMOOR_FIELD(step));

}  // namespace brakmoor
