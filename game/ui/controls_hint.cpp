/*
 * Polls the pad state to choose between the two texts: OnEnable writes one outright, Update only
 * when the state differs from showsPad_.
 */
#include "game/ui/controls_hint.h"

#include "engine/input/input.h"
#include "engine/ui/text.h"

namespace brakmoor {

void ControlsHint::Awake() { text_ = GetComponent<Text>(); }

void ControlsHint::OnEnable() { Show(Input::padConnected()); }

void ControlsHint::Update() {
    const bool pad = Input::padConnected();
    if (pad != showsPad_) Show(pad);
}

void ControlsHint::Show(bool pad) {
    showsPad_ = pad;
    if (Text* text = text_.Get()) text->SetText(pad ? padText : touchText);
}

}  // namespace brakmoor
