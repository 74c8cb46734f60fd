/*
 * Keeps a set of sliders in step with the saved choices, in both directions. Opening copies the
 * saved state into the sliders before the content is shown, and UpdateLoop copies the comfort
 * choices again on each pass so that changes made elsewhere appear. The slider handlers carry
 * values the other way, into GlobalClass or ComfortSettings. Writes to the sliders go without
 * notification, which keeps the two directions from triggering each other.
 */
#include "game/ui/settings_screen.h"

#include "game/core/settings/global_class.h"
#include "game/core/settings/manager_instance.h"
#include "game/progress/local_data_manager.h"
#include "game/services/audio_manager.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/ui/comfort_settings.h"

#include <cstdint>
#include <utility>

namespace brakmoor {

SettingsScreen* SettingsScreen::Instance() { return FindManager(_instance); }

void SettingsScreen::Awake() {
    ScreenBase::Awake();
    // Without this UpdateLoop would stand still over the pause card, and the marks and the render
    // scale text would stop following the sliders.
    SetUpdatesWhilePaused(true);
}

namespace {

using Option = ComfortSettings::Option;

// Each comfort slider and the choice it sets.
template <class Screen>
auto ComfortSliders(Screen& screen) {
    // One table serves both reading and writing, so the two cannot disagree on a pairing. It holds
    // pointers to the screen's own references. If kOptionCount grows without a new row, the spare
    // entry has a null pointer that both loops would dereference.
    return std::array<std::pair<Ref<Slider>*, Option>, ComfortSettings::kOptionCount>{{
        {&screen.pauseSlider, Option::PauseOnFocusLoss},
        {&screen.reducedMotionSlider, Option::ReducedMotion},
        {&screen.frameTimeSlider, Option::FrameTime},
        {&screen.vsyncSlider, Option::Vsync},
        {&screen.fullscreenSlider, Option::Fullscreen},
        {&screen.shadowsSlider, Option::Shadows},
        {&screen.particlesSlider, Option::FullParticles},
        {&screen.renderScaleSlider, Option::RenderScale},
        {&screen.aimAssistSlider, Option::AimAssist},
    }};
}

}  // namespace

void SettingsScreen::ShowRenderScale(int step) {
    Text* text = renderScaleText.Get();
    if (!text) return;
    // A saved step outside the range shows the nearest name: with three steps, -1 gives 100% and 5
    // gives 50%. kNames needs an entry for every step in kRenderScales, since the clamp uses the
    // size of that table and not of kNames.
    const auto index = static_cast<size_t>(std::clamp(step, 0, static_cast<int>(ComfortSettings::kRenderScales.size()) - 1));
    static constexpr std::array<const char*, 3> kNames{"100%", "75%", "50%"};
    text->SetText(kNames[index]);
}

void SettingsScreen::ShowSaved() {
    const ComfortSettings* comfort = ComfortSettings::Instance();
    if (!comfort) return;
    for (const auto& [slider, option] : ComfortSliders(*this)) {
        Slider* control = slider->Get();
        const auto saved = static_cast<float>(comfort->Get(option));
        // This runs on each update, so a slider that already agrees is left alone; the silent
        // setter keeps OnComfortSliderMove from being called for a change the player did not make.
        if (control && control->value() != saved) control->SetValueWithoutNotify(saved);
    }
    ShowRenderScale(comfort->Get(Option::RenderScale));
}

void SettingsScreen::UpdateLoop() {
    ShowSaved();
    // Each switch names its state beside the knob; the mark under the knob is hidden.
    for (Slider* control : {soundSlider.Get(), vibrationSlider.Get(), pauseSlider.Get(), reducedMotionSlider.Get(),
                            frameTimeSlider.Get(), vsyncSlider.Get(), fullscreenSlider.Get(), shadowsSlider.Get(),
                            particlesSlider.Get(), aimAssistSlider.Get()}) {
        // Sliders and marks are optional in the scene. The render scale slider is left out because
        // it has more than two states and names its state in its text.
        if (!control) continue;
        const bool on = control->value() >= 1.0f;
        if (Transform* mark = control->transform()->Find("OnMark")) mark->gameObject()->SetActive(on);
        if (Transform* mark = control->transform()->Find("OffMark")) mark->gameObject()->SetActive(!on);
    }
}

void SettingsScreen::OnComfortSliderMove() {
    ComfortSettings* comfort = ComfortSettings::Instance();
    if (!comfort) return;
    // Writes every slider's value, not just the moved one's. This relies on ShowSaved having kept
    // the others current: a stale slider would put its old value back over the saved choice. The
    // cast drops fractions, so 1.9 is stored as 1.
    for (const auto& [slider, option] : ComfortSliders(*this)) {
        if (const Slider* control = slider->Get()) comfort->Set(option, static_cast<int>(control->value()));
    }
    ShowRenderScale(comfort->Get(Option::RenderScale));
}

void SettingsScreen::InitScreen(bool isGUITween) {
    // Without notifying: showing the switches must not save or restart the music.
    if (Slider* sound = soundSlider.Get()) sound->SetValueWithoutNotify(GlobalClass::SoundOn() ? 1.0f : 0.0f);
    if (Slider* vibration = vibrationSlider.Get()) {
        vibration->SetValueWithoutNotify(GlobalClass::VibrationOn() ? 1.0f : 0.0f);
    }
    ShowSaved();
    ScreenBase::InitScreen(isGUITween);
    // Like every screen, it takes taps 0.1 s after it opens; over the pause card, where
    // delayed calls stand still, at once.
    OnScreenLoadComplete();
    if (Engine::Instance().paused()) isUpdateInput = true;
}

void SettingsScreen::ButtonClick(Button* button) {
    // The button is told apart by its scene-object name alone, so renaming that object would stop
    // it closing the screen.
    if (isUpdateInput && button && button->name() == "Back") ExitScreen();
}

void SettingsScreen::OnSoundSliderMove() {
    // The switch is set first, so that the save and the music call both run after the change.
    // Either manager may be absent, and the other step still happens.
    if (const Slider* sound = soundSlider.Get()) GlobalClass::SoundVoulme = static_cast<int32_t>(sound->value());
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SaveSounds();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMuteBG();
}

void SettingsScreen::OnMusicSliderMove() {
    if (const Slider* vibration = vibrationSlider.Get()) {
        GlobalClass::VibrationLevel = static_cast<int32_t>(vibration->value());
    }
    // Vibration is stored through the same SaveSounds call as sound, but the music is left
    // untouched.
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SaveSounds();
}

}  // namespace brakmoor
