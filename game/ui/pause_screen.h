#pragma once
// The pause card. A run pauses when the window loses focus or a game controller is
// unplugged (unless the player turned that off in the settings), on the pad's Start, or
// on the back key when nothing else is open to close: the whole game stands still (time,
// physics, sound and everything that counts frames, Engine::SetPaused) and the card
// shows, also after the focus has come back. It offers Resume and Settings, which Tab,
// the arrows, Space and Enter (the pad's D-pad and A) move to and press; the back key
// (B), a tap outside the card, any other key and the pad's Start or other buttons
// resume. While the settings opened from it show, keys are theirs. In the menu nothing
// runs, so nothing pauses there.

#include "game/ui/screen_base.h"

#include <cstdint>

namespace brakmoor {

class PauseScreen : public ScreenBase {
    BRAKMOOR_REFLECT(PauseScreen)
public:
    static PauseScreen* Instance();
    // A run is on: the gameplay screen shows without its start group.
    static bool RunIsOn();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ButtonClick(Button* button) override;
    void OnBack() override;

    void Pause();
    void Resume();
    bool isPaused() const { return paused_; }

private:
    // A key that resumes: not one that moves or presses on the card, nor a window key.
    static bool ResumingKeyDown();
    // Start and the buttons that move or press nothing on the card.
    static bool ResumingPadButtonDown();
    bool SettingsOnTop() const;

    bool paused_ = false;
    bool wasUnfocused_ = false;
    int64_t pausedFrame_ = -1;
    static inline Ref<PauseScreen> _instance;
};

BRAKMOOR_COMPONENT(PauseScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_METHOD(Pause), BRAKMOOR_METHOD(Resume));

}  // namespace brakmoor
