#include "game/core/settings/global_class.h"

namespace brakmoor {

void GlobalClass::ResetToLaunchValues() {
    // The switches a build sets (isDebug, isTutorialActive, isAutoRun) are no run's to change.
    moreGamesAndroid = "https://play.google.com/store/apps/dev?id=brakmoor";
    isWide = false;
    PlayerName.clear();
    SoundVoulme = 1;
    VibrationLevel = 1;
    enableColor = {0, 0, 0, 0};
    disableColor = {0, 0, 0, 0};
    isBossFight = false;
}

bool GlobalClass::ToBool(std::string_view aText) { return aText == "true" || aText == "True" || aText == "TRUE"; }

}  // namespace brakmoor
