#pragma once
// What the soldier is doing, and which menu pose shows how hurt he is.

#include "engine/data/field_traits.h"

namespace brakmoor {

enum class PlayerState { MenuIdle = 0, Running = 1, MeleeAttack = 2, GunAttack = 3, BossBattle = 4 };
BRAKMOOR_ENUM(PlayerState, MenuIdle, Running, MeleeAttack, GunAttack, BossBattle)

enum class MenuIdleState { Empty = 0, Kneel = 1, Tired = 2, Energized = 3 };
BRAKMOOR_ENUM(MenuIdleState, Empty, Kneel, Tired, Energized)

}  // namespace brakmoor
