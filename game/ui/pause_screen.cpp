#include "game/ui/pause_screen.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "game/core/settings/manager_instance.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/game_play_screen.h"

namespace brakmoor {

PauseScreen* PauseScreen::Instance() { return FindManager(_instance); }

bool PauseScreen::RunIsOn() {
    const GamePlayScreen* gameplay = GamePlayScreen::Instance();
    return gameplay && gameplay->IsRunning();
}

void PauseScreen::Awake() {
    ScreenBase::Awake();
    _instance = this;
    // Its Update watches for the tap or key that ends the pause.
    SetUpdatesWhilePaused(true);
}

bool PauseScreen::AnyKeyDown() {
    // Function keys switch fullscreen and the readout; they leave the pause alone.
    for (int key = static_cast<int>(KeyCode::None) + 1; key < static_cast<int>(KeyCode::F1); ++key) {
        if (Input::GetKeyDown(static_cast<KeyCode>(key))) return true;
    }
    return false;
}

void PauseScreen::Update() {
    const bool unfocused = App::Global().paused();
    if (!paused_) {
        const bool lostFocus = unfocused && !wasUnfocused_ && ComfortSettings::PauseOnFocusLoss();
        if (RunIsOn() && (lostFocus || Input::backPressed())) Pause();
    } else if (!unfocused && Time::frameCount() != pausedFrame_ && AnyKeyDown()) {
        Resume();
    }
    wasUnfocused_ = unfocused;
}

void PauseScreen::OnDestroy() {
    // A paused engine without its overlay could never be resumed.
    if (paused_ && Engine::TryInstance()) Engine::Instance().SetPaused(false);
}

void PauseScreen::ButtonClick(Button* button) {
    if (paused_ && button && button->name() == "Resume") Resume();
}

void PauseScreen::Pause() {
    if (paused_) return;
    paused_ = true;
    pausedFrame_ = Time::frameCount();
    InitScreen();
    // Delayed calls stand still while paused, so input is taken at once.
    isUpdateInput = true;
    Engine::Instance().SetPaused(true);
}

void PauseScreen::Resume() {
    if (!paused_) return;
    paused_ = false;
    ExitScreen();
    Engine::Instance().SetPaused(false);
}

}  // namespace brakmoor
