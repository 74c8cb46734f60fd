/*
 * Works out how many pixels one canvas unit takes.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace brakmoor {

float CanvasScaler::ScaleFor(Vector2 screenPixels) const {
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
    // The logarithms below need positive ratios.
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screenPixels.x <= 0 || screenPixels.y <= 0) {
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    const float byWidth = std::log2(screenPixels.x / referenceResolution_.x);
    const float byHeight = std::log2(screenPixels.y / referenceResolution_.y);
    // A screen 2 times as wide and 8 times as tall, matched at 0.5, averages the logs 1 and 3 to
    // 2, a scale of 4.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

}  // namespace brakmoor
