/*
 * Puts a world tile into its locked or unlocked look; the locked branch prints unlockCost as it
 * stands, so the price has to be in place before Init is called.
 */
#include "game/ui/car_screen_def.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ui/ui_refs.h"

#include <string>

namespace brakmoor {

void CarScreenDef::Init(bool _isUnlocked, int32_t _index) {
    thisRect = GetComponent<RectTransform>();
    index = _index;
    if (_isUnlocked) {
        OnUnlock();
        return;
    }
    isUnlocked = false;
    SetShown(unlockGO, true);
    if (Text* price = GetComponentInChildren<Text>(true)) price->SetText(std::to_string(unlockCost));
}

void CarScreenDef::OnUnlock() {
    isUnlocked = true;
    SetShown(unlockGO, false);
}

}  // namespace brakmoor
