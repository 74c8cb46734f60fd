#pragma once
// What obstacle and boss hit areas share: the flash. Every counted hit shows the overlay
// renderer at full alpha; each frame lowers it by 0.12 (frames, not seconds) until it
// reaches 0 and the overlay hides, so a flash lasts 9 frames and restarts on every hit.
// The overlay takes its own material when the area wakes (as its pool fills, so never
// during play): one area's flash never shows on another made from the same template.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace brakmoor {

class FlashingHitArea : public Component {
    BRAKMOOR_REFLECT(FlashingHitArea)
public:
    static constexpr float kFadePerFrame = 0.12f;

    bool isHighlighting = false;
    bool isMaterialSpawned = false;
    Ref<Renderer> highlightRenderer;
    Color highlightColor{1, 1, 1, 0};

    void Awake() override;
    void Update() override;

protected:
    void Flash();

private:
    void ApplyColor();
};

BRAKMOOR_COMPONENT(FlashingHitArea, BRAKMOOR_FIELD(highlightRenderer));

}  // namespace brakmoor
