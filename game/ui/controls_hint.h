#pragma once
// A hint that names the controls in hand: its Text reads touchText, or padText while a
// game controller is plugged in (the tutorial's "hold a finger" means nothing to a
// player holding a pad).

#include "engine/core/reflect.h"
#include "engine/core/ref.h"

#include <string>

namespace brakmoor {

class Text;

class ControlsHint : public Component {
    BRAKMOOR_REFLECT(ControlsHint)
public:
    std::string touchText;
    std::string padText;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    bool showsPad() const { return showsPad_; }

private:
    void Show(bool pad);

    Ref<Text> text_;
    bool showsPad_ = false;
};

BRAKMOOR_COMPONENT(ControlsHint, BRAKMOOR_FIELD(touchText), BRAKMOOR_FIELD(padText));

}  // namespace brakmoor
