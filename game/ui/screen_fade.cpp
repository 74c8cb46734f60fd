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

bool ScreenFade::isFading() const { return running_ && Engine::Instance().routines().IsRunning(running_); }

float ScreenFade::alpha() const { return thisImage ? thisImage->color().a : 0.0f; }

void ScreenFade::StopCurrent() {
    if (running_) StopRoutine(running_);
    running_ = {};
}

void ScreenFade::SetAlpha(float alpha) {
    Color color = thisImage->color();
    color.a = alpha;
    thisImage->SetColor(color);
}

Routine ScreenFade::FadeIn() {
    if (!thisImage) co_return;
    thisImage->SetEnabled(true);
    while (thisImage && thisImage->color().a < 1.0f) {
        SetAlpha(thisImage->color().a + fadeRate);
        co_await NextFrame();
    }
}

Routine ScreenFade::FadeOut() {
    if (!thisImage) co_return;
    while (thisImage && thisImage->color().a > 0.0f) {
        SetAlpha(thisImage->color().a - fadeRate);
        co_await NextFrame();
    }
    if (thisImage) thisImage->SetEnabled(false);
}

}  // namespace brakmoor
