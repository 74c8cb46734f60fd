/*
 * Registers BulletBlocker as a component with no fields or methods.
 */
#include "game/player/bullet_blocker.h"

namespace brakmoor {

BRAKMOOR_COMPONENT_SOURCE(BulletBlocker)

}  // namespace brakmoor
