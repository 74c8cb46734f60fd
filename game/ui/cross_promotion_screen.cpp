/*
 * Routes clicks on the links screen by button name to leaving, quitting or opening a page. Awake
 * copies a configured developer page into GlobalClass::moreGamesAndroid, which the click handler
 * reads back, so the override reaches other users of that setting too.
 */
#include "game/ui/cross_promotion_screen.h"

#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "game/core/settings/global_class.h"
#include "game/core/settings/manager_instance.h"

namespace brakmoor {

Ref<CrossPromotionScreen> CrossPromotionScreen::_instance;

void CrossPromotionScreen::Awake() {
    ScreenBase::Awake();
    _instance = this;
    if (!developerPage.empty()) GlobalClass::moreGamesAndroid = developerPage;
}

void CrossPromotionScreen::Start() { ScreenBase::Start(); }

void CrossPromotionScreen::InitScreen() {
    ScreenBase::InitScreen();
    OnScreenLoadComplete();
}

void CrossPromotionScreen::OnScreenLoadComplete() { ScreenBase::OnScreenLoadComplete(); }

void CrossPromotionScreen::ExitScreen() { ScreenBase::ExitScreen(); }

CrossPromotionScreen* CrossPromotionScreen::instance() { return FindManager(_instance); }

void CrossPromotionScreen::ButtonClick(Button* button) {
    ScreenBase::ButtonClick(button);
    if (!isUpdateInput) return;  // refused (and logged) until the opening delay is over
    // Names set on the buttons choose the action, so renaming one disconnects it; an unknown name
    // does nothing beyond the base class's handling.
    const std::string_view name = NameOf(button);
    if (name == "Back") {
        ExitScreen();
    } else if (name == "Install") {
        Log::Info("Install Selected");
    } else if (name == "Exit") {
        Log::Info("Exit Selected");
        App::Global().Quit();
    } else if (name == "More Games" || name == "Sponsor Logo") {
        App::Global().OpenURL(GlobalClass::moreGamesAndroid);
    } else if (name == "Quorr Logo") {
        App::Global().OpenURL(studioSite);
    }
}

}  // namespace brakmoor
