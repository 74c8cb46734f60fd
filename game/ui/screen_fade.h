#pragma once
// The full-screen overlay that covers the view (FadeIn, to opaque) and clears it
// (FadeOut, to clear) by fadeRate of alpha per frame. Only one fade runs at a time: a
// fade started while the other is stepping takes over from the alpha it reached.

#include "engine/core/reflect.h"

namespace brakmoor {

class Image;

class ScreenFade : public Component {
    BRAKMOOR_REFLECT(ScreenFade)
public:
    float fadeRate = 0.01f;
    // The one overlay, registered before its first frame.
    static inline Ref<ScreenFade> screenFade;

    void Start() override;

    void ShowFadeInEffect();
    void ShowFadeOutEffect();

    float alpha() const;
    // A fade is stepping.
    bool isFading() const;

private:
    Routine FadeIn();
    Routine FadeOut();
    void StopCurrent();
    // False when the overlay has no image to step.
    bool StepAlpha(float change);

    Ref<Image> thisImage;
    RoutineHandle running_;
};

BRAKMOOR_COMPONENT(ScreenFade, BRAKMOOR_FIELD(fadeRate), BRAKMOOR_METHOD(ShowFadeInEffect),
                   BRAKMOOR_METHOD(ShowFadeOutEffect));

}  // namespace brakmoor
