#pragma once
// Marks the sword models' strike volume in the soldier template; nothing looks it up.

#include "engine/core/reflect.h"

namespace brakmoor {

class SwordTrigger : public Component {
    BRAKMOOR_REFLECT(SwordTrigger)
};

}  // namespace brakmoor
