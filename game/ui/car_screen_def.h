#pragma once
// One world tile of the world-selection screen: the world's index, whether it can be
// chosen without paying, its price and name, and the lock overlay.

#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class CarScreenDef : public Component {
    BRAKMOOR_REFLECT(CarScreenDef)
public:
    int32_t index = 0;
    bool isUnlocked = false;
    int32_t unlockCost = 0;
    std::string carName;
    Ref<RectTransform> thisRect;
    Ref<GameObject> unlockGO;

    // Applies a saved unlock flag: unlocked hides the lock, locked shows the price.
    void Init(bool _isUnlocked, int32_t _index);
    void OnUnlock();
};

BRAKMOOR_COMPONENT(CarScreenDef, BRAKMOOR_FIELD(index), BRAKMOOR_FIELD(isUnlocked), BRAKMOOR_FIELD(unlockCost),
                   BRAKMOOR_FIELD(carName), BRAKMOOR_FIELD(thisRect), BRAKMOOR_FIELD(unlockGO),
                   BRAKMOOR_METHOD(OnUnlock));

}  // namespace brakmoor
