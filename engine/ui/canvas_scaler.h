#pragma once
// How big a screen canvas' units are on screen. ScaleWithScreenSize keeps a layout made
// for referenceResolution: the scale is taken between matching the width
// (matchWidthOrHeight 0) and the height (1), averaged in log space so that halfway
// between a screen twice as wide and one half as tall is no change. ConstantPixelSize uses scaleFactor as it is. World canvases ignore it.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_traits.h"
#include "engine/core/reflect.h"

namespace brakmoor {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
BRAKMOOR_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

class CanvasScaler : public Component {
    BRAKMOOR_REFLECT(CanvasScaler)
public:
    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void SetUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
    const Vector2& referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vector2& resolution) { referenceResolution_ = resolution; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor; }

    // Canvas units to pixels for a screen (or camera view) of this many pixels.
    float ScaleFor(Vector2 screenPixels) const;

private:
    ScaleMode uiScaleMode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1080.0f, 1920.0f};
    float matchWidthOrHeight_ = 0.0f;
    float scaleFactor_ = 1.0f;
};

BRAKMOOR_COMPONENT(CanvasScaler, BRAKMOOR_FIELD_AS(uiScaleMode, uiScaleMode_),
                   BRAKMOOR_FIELD_AS(referenceResolution, referenceResolution_),
                   BRAKMOOR_FIELD_AS(matchWidthOrHeight, matchWidthOrHeight_), BRAKMOOR_FIELD_AS(scaleFactor, scaleFactor_));

}  // namespace brakmoor
