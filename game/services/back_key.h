#pragma once
// The one rule of the back key (Escape, Android back, a controller's back button): one
// press closes only the topmost thing showing that can be closed, and pauses a run only
// when nothing is. Whatever can be closed offers itself each frame the key is down
// (Offer, with the order it was shown in: NextShownOrder); once the frame's updates
// are over, the offer shown last is taken and the others are dropped. Screens with a
// backButton, dialogs with a BackTarget and the promotion panel offer; the pause screen
// offers to pause with the lowest order. Per engine; runs also while the game is paused.

#include "engine/core/engine_system.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"

#include <cstdint>
#include <vector>

namespace brakmoor {

// What the back key can close.
class BackHandler {
public:
    virtual void OnBack() = 0;

protected:
    ~BackHandler() = default;
};

class BackKey final : public EngineSystem {
public:
    static BackKey& Instance();

    // This frame's press, from the key (Input::backPressed) or a controller.
    bool pressed() const;
    void Press() { pressedByHand_ = true; }
    // handler is called at the end of the frame's updates if nothing shown later offers.
    void Offer(uint64_t shownOrder, BackHandler& handler);
    uint64_t NextShownOrder() { return ++shownCount_; }

    void AfterLateUpdate() override;

private:
    BackHandler* best_ = nullptr;
    uint64_t bestOrder_ = 0;
    bool offered_ = false;
    bool pressedByHand_ = false;
    uint64_t shownCount_ = 0;
};

// A dialog inside a screen that the back key closes by clicking the first of its
// buttons that shows (the world-purchase dialog: No, or Okay).
class BackTarget : public Component, public BackHandler {
    BRAKMOOR_REFLECT(BackTarget)
public:
    std::vector<Ref<Button>> buttons;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnBack() override;

private:
    Button* ShownButton() const;
    uint64_t shownOrder_ = 0;
};

BRAKMOOR_COMPONENT(BackTarget, BRAKMOOR_FIELD(buttons));

}  // namespace brakmoor
