#pragma once
// The soldier the opponents fight and the coins fly to: the game flow's player.

#include "engine/core/game_object.h"
#include "game/core/flow_calls.h"
#include "game/player/player.h"

namespace brakmoor {

inline Player* CurrentPlayer() {
    const GameObject* object = flow::GetPlayerObject();
    return object ? object->GetComponent<Player>() : nullptr;
}

}  // namespace brakmoor
