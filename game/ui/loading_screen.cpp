/*
 * Opens the overlay for a named source and closes it once loading is reported done. The stored
 * source decides how that report is handled, and closing clears it, so an opening must name its
 * source again.
 */
#include "game/ui/loading_screen.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/core/settings/manager_instance.h"

namespace brakmoor {

void LoadingScreen::Awake() {
    ScreenBase::Awake();
    _instance = this;
}

LoadingScreen* LoadingScreen::instance() { return FindManager(_instance); }

void LoadingScreen::InitLoadingScreen(const std::string& _source) {
    ScreenBase::InitScreen();
    loadingScreenSource = _source;
    isLoadingComplete = false;
    // Set before OnScreenLoadComplete, which reads waitTime when it schedules the delayed call.
    if (_source == "GamePlay" || _source == "Menu") waitTime = kShortWait;
    OnScreenLoadComplete();
}

void LoadingScreen::OnScreenLoadComplete() {
    ScreenBase::OnScreenLoadComplete();
    Invoke("WaitBeforeLevelLoading", waitTime);
}

// Nothing waits on it yet; kept as the hook a "GamePlay" opening would start from.
void LoadingScreen::WaitBeforeLevelLoading() {}

void LoadingScreen::OnLoadingComplete() {
    if (loadingScreenSource == "GamePlay") {
        isLoadingComplete = true;
        ExitScreen();
    } else if (loadingScreenSource == "Menu") {
        ExitScreen();
    } else {
        // Also reached when the overlay has already closed, since ExitScreen cleared the source.
        Log::Error("Unknown Call Source");
    }
}

void LoadingScreen::HideLoadingScreen() { ExitScreen(); }

void LoadingScreen::ExitScreen() {
    CancelInvoke();
    ScreenBase::ExitScreen();
    loadingScreenSource.clear();
}

void LoadingScreen::UpdateLoop() {
    if (isLoadingComplete && Input::GetMouseButton(0)) ExitScreen();
}

}  // namespace brakmoor
