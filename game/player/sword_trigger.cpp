/*
 * Registers the SwordTrigger component, which adds no behaviour of its own.
 */
#include "game/player/sword_trigger.h"

namespace brakmoor {

BRAKMOOR_COMPONENT_SOURCE(SwordTrigger)

}  // namespace brakmoor
