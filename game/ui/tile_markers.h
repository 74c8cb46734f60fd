#pragma once
// Plain markers carried by the world tiles' buttons; no behaviour of their own.

#include "engine/core/reflect.h"

#include <cstdint>

namespace brakmoor {

class ButtonObject : public Component {
    BRAKMOOR_REFLECT(ButtonObject)
public:
    bool isUnlocked = false;
    int32_t colorIndex = 0;
    Ref<GameObject> lockedObject;
};

BRAKMOOR_COMPONENT(ButtonObject, BRAKMOOR_FIELD(isUnlocked), BRAKMOOR_FIELD(colorIndex), BRAKMOOR_FIELD(lockedObject));

class GUIButton : public Component {
    BRAKMOOR_REFLECT(GUIButton)
};

BRAKMOOR_COMPONENT(GUIButton);

}  // namespace brakmoor
