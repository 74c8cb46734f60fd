#include "game/ui/pause_screen.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/app.h"
#include "game/core/settings/manager_instance.h"
#include "game/ui/comfort_settings.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/settings_screen.h"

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

bool PauseScreen::ResumingKeyDown() {
    // Function keys switch fullscreen and the readout; the back key has its own rule.
    for (int key = static_cast<int>(KeyCode::None) + 1; key < static_cast<int>(KeyCode::F1); ++key) {
        const auto code = static_cast<KeyCode>(key);
        switch (code) {
            case KeyCode::Escape:
            case KeyCode::Return:
            case KeyCode::Space:
            case KeyCode::Tab:
            case KeyCode::LeftArrow:
            case KeyCode::RightArrow:
            case KeyCode::UpArrow:
            case KeyCode::DownArrow:
                continue;
            default:
                if (Input::GetKeyDown(code)) return true;
        }
    }
    return false;
}

bool PauseScreen::ResumingPadButtonDown() {
    // The D-pad and A move and press on the card; B is the back key.
    for (const PadButton button : {PadButton::X, PadButton::Y, PadButton::Back, PadButton::Start,
                                   PadButton::LeftShoulder, PadButton::RightShoulder}) {
        if (Input::GetPadButtonDown(button)) return true;
    }
    return false;
}

bool PauseScreen::SettingsOnTop() const {
    const SettingsScreen* settings = SettingsScreen::Instance();
    return settings && settings->isShown() && settings->shownOrder() > shownOrder();
}

void PauseScreen::Update() {
    ScreenBase::Update();
    const bool unfocused = App::Global().paused();
    BackKey& back = BackKey::Instance();
    if (!paused_) {
        // An unplugged controller leaves the player without a hand on the game, as focus loss does.
        const bool lostHold = (unfocused && !wasUnfocused_) || Input::padUnplugged();
        const bool lostFocus = lostHold && ComfortSettings::PauseOnFocusLoss();
        if (RunIsOn() && (lostFocus || Input::GetPadButtonDown(PadButton::Start))) Pause();
        // Under everything else the back key could close.
        else if (RunIsOn() && back.pressed()) back.Offer(0, *this);
    } else if (!unfocused && Time::frameCount() != pausedFrame_ && !SettingsOnTop() &&
               (ResumingKeyDown() || ResumingPadButtonDown())) {
        Resume();
    }
    wasUnfocused_ = unfocused;
}

void PauseScreen::OnBack() {
    if (paused_) Resume();
    else Pause();
}

void PauseScreen::OnDestroy() {
    // A paused engine without its overlay could never be resumed.
    if (paused_ && Engine::TryInstance()) Engine::Instance().SetPaused(false);
}

void PauseScreen::ButtonClick(Button* button) {
    if (!paused_ || !button || SettingsOnTop()) return;
    const std::string& name = button->name();
    if (name == "Resume" || name == "Outside") {
        Resume();
    } else if (name == "Settings") {
        if (SettingsScreen* settings = SettingsScreen::Instance()) settings->InitScreen();
    }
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
    if (SettingsScreen* settings = SettingsScreen::Instance(); settings && settings->isShown()) settings->ExitScreen();
    ExitScreen();
    Engine::Instance().SetPaused(false);
}

}  // namespace brakmoor
