#pragma once
// The pause overlay. A run pauses when the window loses focus (unless the player turned
// that off in the settings) or on Escape: the whole game stands still (time, physics,
// sound and everything that counts frames, Engine::SetPaused) and the overlay shows,
// also after the focus has come back, until a tap or a key. In the menu nothing runs,
// so nothing pauses there.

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

    void Pause();
    void Resume();
    bool isPaused() const { return paused_; }

private:
    static bool AnyKeyDown();

    bool paused_ = false;
    bool wasUnfocused_ = false;
    int64_t pausedFrame_ = -1;
    static inline Ref<PauseScreen> _instance;
};

BRAKMOOR_COMPONENT(PauseScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_METHOD(Pause), BRAKMOOR_METHOD(Resume));

}  // namespace brakmoor
