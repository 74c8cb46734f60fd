#include "game/ui/settings_screen.h"

#include "game/core/global_class.h"
#include "game/core/manager_instance.h"
#include "game/progress/local_data_manager.h"
#include "game/services/audio_manager.h"

#include <cstdint>

namespace brakmoor {

SettingsScreen* SettingsScreen::Instance() { return FindManager(_instance); }

void SettingsScreen::InitScreen(bool isGUITween) {
    // Without notifying: showing the switches must not save or restart the music.
    if (Slider* sound = soundSlider.Get()) sound->SetValueWithoutNotify(GlobalClass::SoundVoulme == 1 ? 1.0f : 0.0f);
    if (Slider* vibration = vibrationSlider.Get()) {
        vibration->SetValueWithoutNotify(GlobalClass::VibrationLevel == 1 ? 1.0f : 0.0f);
    }
    ScreenBase::InitScreen(isGUITween);
    // Like every screen, it takes taps 0.1 s after it opens.
    OnScreenLoadComplete();
}

void SettingsScreen::ButtonClick(Button* button) {
    if (isUpdateInput && button && button->name() == "Back") ExitScreen();
}

void SettingsScreen::OnSoundSliderMove() {
    if (const Slider* sound = soundSlider.Get()) GlobalClass::SoundVoulme = static_cast<int32_t>(sound->value());
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SaveSounds();
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMuteBG();
}

void SettingsScreen::OnMusicSliderMove() {
    if (const Slider* vibration = vibrationSlider.Get()) {
        GlobalClass::VibrationLevel = static_cast<int32_t>(vibration->value());
    }
    if (LocalDataManager* data = LocalDataManager::Instance()) data->SaveSounds();
}

}  // namespace brakmoor
