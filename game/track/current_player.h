#pragma once
// The soldier the opponents fight and the coins fly to: the game flow's player.

#include "engine/core/game_object.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"

namespace brakmoor {

inline Player* CurrentPlayer() {
    const GamePlayManager* flow = GamePlayManager::Instance();
    const GameObject* object = flow ? flow->GetPlayerObject() : nullptr;
    return object ? object->GetComponent<Player>() : nullptr;
}

}  // namespace brakmoor
