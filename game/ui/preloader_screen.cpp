/*
 * Opens itself on Awake, waits startingDelay, then asks for the saved progress and closes. The
 * delayed call only raises a flag; UpdateLoop does the work the next time it runs.
 */
#include "game/ui/preloader_screen.h"

#include "engine/platform/app.h"
#include "game/core/settings/global_class.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/manager_instance.h"
#include "game/ui/ui_refs.h"

namespace brakmoor {

void PreloaderScreen::Awake() {
    Invoke("loadMainGame", startingDelay);
    ScreenBase::Awake();
    InitScreen();
}

PreloaderScreen* PreloaderScreen::instance() { return FindManager(_instance); }

void PreloaderScreen::InitScreen() {
    ScreenBase::InitScreen(false);
    OnScreenLoadComplete();
}

void PreloaderScreen::loadMainGame() { isPreloaderTimeOut = true; }

void PreloaderScreen::UpdateLoop() {
    if (!isPreloaderTimeOut) return;
    // Cleared first: the load is asked for once.
    isPreloaderTimeOut = false;
    flow::LoadSavedProgress();
    ExitScreen();
}

void PreloaderScreen::ExitScreen() {
    ScreenBase::ExitScreen();
    SetShown(screenBaseObj, false);
}

void PreloaderScreen::ButtonClick(Button* button) {
    ScreenBase::ButtonClick(button);
    // Taken only while the screen accepts input. The button is matched by its name, so renaming it
    // in the data would cut the link.
    if (isUpdateInput && button && button->name() == "More Games") App::Global().OpenURL(GlobalClass::moreGamesAndroid);
}

}  // namespace brakmoor
