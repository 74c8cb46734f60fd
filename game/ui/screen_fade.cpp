/*
 * Steps the alpha of the overlay's image in a routine, once per frame, so the duration follows the
 * frame rate: clear to opaque at a fadeRate of 0.01 takes about 100 frames. Both Show methods stop
 * the routine held in running_ before starting their own, as two at once would pull the alpha both
 * ways.
 */
#include "game/ui/screen_fade.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"

namespace brakmoor {

void ScreenFade::Start() {
    thisImage = GetComponent<Image>();
    if (!thisImage) Log::ErrorFor(this, "ScreenFade: no Image on its object");
    screenFade = this;
}

void ScreenFade::ShowFadeInEffect() {
    StopCurrent();
    running_ = StartRoutine(FadeIn());
}

void ScreenFade::ShowFadeOutEffect() {
    StopCurrent();
    running_ = StartRoutine(FadeOut());
}

// running_ keeps its handle after a fade ends by itself, so the scheduler has to be asked.
bool ScreenFade::isFading() const { return running_ && Engine::Instance().routines().IsRunning(running_); }

float ScreenFade::alpha() const {
    const Image* image = thisImage.Get();
    return image ? image->color().a : 0.0f;
}

void ScreenFade::StopCurrent() {
    if (running_) StopRoutine(running_);
    running_ = {};
}

bool ScreenFade::StepAlpha(float change) {
    Image* image = thisImage.Get();
    // This ends FadeIn's loop: without an image alpha() reads 0 and would never reach 1.
    if (!image) return false;
    Color color = image->color();
    color.a += change;
    image->SetColor(color);
    return true;
}

Routine ScreenFade::FadeIn() {
    if (Image* image = thisImage.Get()) image->SetEnabled(true);
    while (alpha() < 1.0f && StepAlpha(fadeRate)) co_await NextFrame();
}

Routine ScreenFade::FadeOut() {
    while (alpha() > 0.0f && StepAlpha(-fadeRate)) co_await NextFrame();
    if (Image* image = thisImage.Get()) image->SetEnabled(false);
}

}  // namespace brakmoor
