#pragma once
// Where the player's ears are: positional sources are heard from the first enabled
// listener, usually on the main camera. With none, every source plays as plain 2D.

#include "engine/core/reflect.h"

namespace brakmoor {

class AudioListener : public Component {
    BRAKMOOR_REFLECT(AudioListener)
public:
    void OnEnable() override;
    void OnDisable() override;
};

BRAKMOOR_COMPONENT(AudioListener);

}  // namespace brakmoor
