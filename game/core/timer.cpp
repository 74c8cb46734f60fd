/*
 * Writes the time since LevelStart into the text each frame until stopTimer sets isFinish, which
 * also hides the display.
 */
#include "game/core/timer.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/core/settings/manager_instance.h"

#include <fmt/format.h>

#include <cmath>

namespace brakmoor {

Ref<Timer> Timer::_instance;

Timer* Timer::Instance() { return FindManager(_instance); }

void Timer::Update() {
    // Once finished, the display is switched off again each frame, so showing it takes LevelStart,
    // which clears the flag.
    if (isFinish) {
        stopTimer();
        return;
    }
    if (timerText) timerText->SetText(Format(Time::time() - startTime));
}

void Timer::LevelStart() {
    if (timer) timer->SetActive(true);
    isFinish = false;
    startTime = Time::time();
}

void Timer::stopTimer() {
    if (timer) timer->SetActive(false);
    isFinish = true;
}

std::string Timer::Format(float seconds) {
    // 125.5 seconds give 2 whole minutes and a remainder of 5.50, shown as "2:5.50".
    const auto minutes = static_cast<int64_t>(seconds) / 60;
    return fmt::format("{}:{:.2f}", minutes, std::fmod(seconds, 60.0f));
}

}  // namespace brakmoor
