#pragma once
// Sound and vibration, each on a 0/1 slider: a change is applied to the game-wide
// switch, saved at once and, for sound, applied to the music. The sliders show the
// saved switches whenever the screen opens.

#include "engine/ui/slider.h"
#include "game/ui/screen_base.h"

namespace brakmoor {

class SettingsScreen : public ScreenBase {
    BRAKMOOR_REFLECT(SettingsScreen)
public:
    Ref<Slider> vibrationSlider;
    Ref<Slider> soundSlider;

    // Found in the scene: the screen does not register itself.
    static SettingsScreen* Instance();

    using ScreenBase::InitScreen;
    void InitScreen(bool isGUITween) override;
    void ButtonClick(Button* button) override;
    void OnSoundSliderMove();
    // The vibration slider's handler, despite the name.
    void OnMusicSliderMove();

private:
    static inline Ref<SettingsScreen> _instance;
};

BRAKMOOR_COMPONENT(SettingsScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_FIELD(vibrationSlider), BRAKMOOR_FIELD(soundSlider),
                   BRAKMOOR_METHOD(OnSoundSliderMove), BRAKMOOR_METHOD(OnMusicSliderMove));

}  // namespace brakmoor
