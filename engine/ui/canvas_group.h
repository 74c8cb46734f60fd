#pragma once
// Alpha and input switches for a whole subtree (a screen): alpha multiplies every
// graphic below; interactable false greys out and disables the controls below;
// blocksRaycasts false lets pointers pass through. ignoreParentGroups starts afresh.

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace brakmoor {

class CanvasGroup : public Component {
    BRAKMOOR_REFLECT(CanvasGroup)
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

BRAKMOOR_COMPONENT(CanvasGroup, BRAKMOOR_FIELD_AS(alpha, alpha_), BRAKMOOR_FIELD_AS(interactable, interactable_),
                   BRAKMOOR_FIELD_AS(blocksRaycasts, blocksRaycasts_), BRAKMOOR_FIELD_AS(ignoreParentGroups, ignoreParentGroups_));

}  // namespace brakmoor
