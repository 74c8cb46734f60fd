/*
 * Runs the fade through highlightColor: Flash sets its alpha to 1 and raises isHighlighting,
 * Update lowers it while that flag is up, and ApplyColor copies it to the overlay's material.
 */
#include "game/track/opponents/flashing_hit_area.h"

namespace brakmoor {

void FlashingHitArea::Awake() {
    if (Renderer* overlay = highlightRenderer.Get()) overlay->material();
}

void FlashingHitArea::Flash() {
    Renderer* overlay = highlightRenderer.Get();
    if (!overlay) return;
    // The base colour is read once, before the first tint; later flashes change only its alpha.
    if (!isMaterialSpawned) {
        isMaterialSpawned = true;
        highlightColor = overlay->material()->color();
    }
    overlay->SetEnabled(true);
    highlightColor.a = 1;
    ApplyColor();
    isHighlighting = true;
}

void FlashingHitArea::Update() {
    if (!isHighlighting) return;
    highlightColor.a -= kFadePerFrame;
    ApplyColor();
    if (highlightColor.a > 0) return;
    isHighlighting = false;
    if (Renderer* overlay = highlightRenderer.Get()) overlay->SetEnabled(false);
}

void FlashingHitArea::ApplyColor() {
    if (Renderer* overlay = highlightRenderer.Get()) overlay->material()->SetColor(highlightColor);
}

}  // namespace brakmoor
