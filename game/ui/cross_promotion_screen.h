#pragma once
// A screen of fixed links: the store's developer page ("More Games", "Sponsor Logo"), the
// promotion studio's site ("Quorr Logo"), and the ways out ("Back", "Exit").

#include "engine/core/reflect.h"
#include "game/ui/screen_base.h"

#include <string>

namespace brakmoor {

class CrossPromotionScreen : public ScreenBase {
    BRAKMOOR_REFLECT(CrossPromotionScreen)
public:
    // Settings from the start-up scene; an empty developer page keeps the built-in one.
    std::string developerPage;
    std::string studioSite;

    void Awake() override;
    void Start() override;
    using ScreenBase::InitScreen;
    void InitScreen() override;
    void OnScreenLoadComplete() override;
    void ExitScreen() override;
    void ButtonClick(Button* button) override;

    static CrossPromotionScreen* instance();

private:
    static Ref<CrossPromotionScreen> _instance;
};

BRAKMOOR_COMPONENT(CrossPromotionScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_FIELD(developerPage),
                   BRAKMOOR_FIELD(studioSite));

}  // namespace brakmoor
