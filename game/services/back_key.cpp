/*
 * Gathers the offers of one frame and hands the press to a single handler after the updates. A
 * BackTarget takes its order number when enabled, offers itself from Update during a press, and
 * clicks its button if chosen.
 */
#include "game/services/back_key.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace brakmoor {

BackKey& BackKey::Instance() { return Engine::Instance().Module<BackKey>(); }

bool BackKey::pressed() const { return pressedByHand_ || Input::backPressed(); }

void BackKey::Offer(uint64_t shownOrder, BackHandler& handler) {
    // On equal orders the later offer wins.
    if (offered_ && shownOrder < bestOrder_) return;
    best_ = &handler;
    bestOrder_ = shownOrder;
    offered_ = true;
}

void BackKey::AfterLateUpdate() {
    BackHandler* taken = offered_ ? best_ : nullptr;
    // Cleared before OnBack runs, so a press or offer made inside it counts for the next frame
    // instead of being wiped.
    best_ = nullptr;
    offered_ = false;
    pressedByHand_ = false;
    if (taken) taken->OnBack();
}

void BackTarget::Awake() { BackKey::Instance(); }

void BackTarget::OnEnable() { shownOrder_ = BackKey::Instance().NextShownOrder(); }

void BackTarget::Update() {
    BackKey& key = BackKey::Instance();
    if (key.pressed() && ShownButton()) key.Offer(shownOrder_, *this);
}

void BackTarget::OnBack() {
    if (Button* button = ShownButton()) button->Click();
}

Button* BackTarget::ShownButton() const {
    for (const Ref<Button>& ref : buttons) {
        Button* button = ref.Get();
        if (button && button->isActiveAndEnabled()) return button;
    }
    return nullptr;
}

}  // namespace brakmoor
