#pragma once
// The first screen: opens itself when the start-up scene is made, waits startingDelay,
// then asks the start-up director to load the saved progress and closes. "More Games"
// opens the developer's store page.

#include "game/ui/screen_base.h"

namespace brakmoor {

class PreloaderScreen : public ScreenBase {
    BRAKMOOR_REFLECT(PreloaderScreen)
public:
    float startingDelay = 1.5f;

    void Awake() override;

    // Found in the scene: the preloader does not register itself.
    static PreloaderScreen* instance();

    using ScreenBase::InitScreen;
    void InitScreen() override;
    void ButtonClick(Button* button) override;
    // Hides its content too: it opens shown, and must never cover the game should nothing
    // destroy it after the load.
    void ExitScreen() override;

protected:
    void UpdateLoop() override;

private:
    void loadMainGame();

    static inline Ref<PreloaderScreen> _instance;
    bool isPreloaderTimeOut = false;
};

BRAKMOOR_COMPONENT(PreloaderScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_FIELD(startingDelay), BRAKMOOR_METHOD(loadMainGame));

}  // namespace brakmoor
