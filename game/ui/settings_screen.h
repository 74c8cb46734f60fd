#pragma once
// Sound and vibration, each on a 0/1 slider: a change is applied to the game-wide
// switch, saved at once and, for sound, applied to the music. Below them the comfort
// and display choices of ComfortSettings, one slider each (the render scale has three
// steps), applied and saved the same way. The sliders show the saved choices whenever
// the screen opens.

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/screen_base.h"

namespace brakmoor {

class SettingsScreen : public ScreenBase {
    BRAKMOOR_REFLECT(SettingsScreen)
public:
    Ref<Slider> vibrationSlider;
    Ref<Slider> soundSlider;
    Ref<Slider> pauseSlider;
    Ref<Slider> reducedMotionSlider;
    Ref<Slider> frameTimeSlider;
    Ref<Slider> vsyncSlider;
    Ref<Slider> fullscreenSlider;
    Ref<Slider> shadowsSlider;
    Ref<Slider> particlesSlider;
    Ref<Slider> renderScaleSlider;
    Ref<Text> renderScaleText;
    Ref<Slider> aimAssistSlider;

    // Found in the scene: the screen does not register itself.
    static SettingsScreen* Instance();

    // It also opens over the pause card, where the game stands still.
    void Awake() override;

    using ScreenBase::InitScreen;
    void InitScreen(bool isGUITween) override;
    void ButtonClick(Button* button) override;
    void OnSoundSliderMove();
    // The vibration slider's handler, despite the name.
    void OnMusicSliderMove();
    // Every comfort slider's handler: each one that moved sets its choice.
    void OnComfortSliderMove();

protected:
    // Keeps the sliders on the choices F11 and F3 flip while the screen is open.
    void UpdateLoop() override;

private:
    void ShowSaved();
    void ShowRenderScale(int step);

    static inline Ref<SettingsScreen> _instance;
};

BRAKMOOR_COMPONENT(SettingsScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_FIELD(vibrationSlider), BRAKMOOR_FIELD(soundSlider),
                   BRAKMOOR_FIELD(pauseSlider), BRAKMOOR_FIELD(reducedMotionSlider), BRAKMOOR_FIELD(frameTimeSlider),
                   BRAKMOOR_FIELD(vsyncSlider), BRAKMOOR_FIELD(fullscreenSlider), BRAKMOOR_FIELD(shadowsSlider),
                   BRAKMOOR_FIELD(particlesSlider), BRAKMOOR_FIELD(renderScaleSlider), BRAKMOOR_FIELD(renderScaleText),
                   BRAKMOOR_FIELD(aimAssistSlider),
                   BRAKMOOR_METHOD(OnSoundSliderMove), BRAKMOOR_METHOD(OnMusicSliderMove),
                   BRAKMOOR_METHOD(OnComfortSliderMove));

}  // namespace brakmoor
