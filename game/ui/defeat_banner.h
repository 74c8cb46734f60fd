#pragma once
// The short "DEFEATED" banner over the death's fade: the distance he reached and, when a
// boss stood, the share of health the boss has left. It shows as the cover starts and
// is gone before the cleared cover is half way to the menu, so it changes neither the
// fade's times nor the reset's and never lies over a menu that can be read.

#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class DefeatBanner : public Component {
    BRAKMOOR_REFLECT(DefeatBanner)
public:
    Ref<GameObject> content;  // hidden while no banner shows
    Ref<CanvasGroup> group;   // its alpha follows the cover out
    Ref<Text> distanceText;
    Ref<Text> bossText;       // hidden without a boss

    static constexpr float kNoBoss = -1.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static DefeatBanner* Instance();
    // The distance as the HUD shows it; bossShare is the boss's health over its maximum, or kNoBoss.
    void Show(float bossShare);
    bool isShown() const { return shown_; }
    // The boss line as shown: a standing boss never reads 0 %.
    static std::string BossShareText(float share);

private:
    void Hide();

    static Ref<DefeatBanner> _instance;
    bool shown_ = false;
    float lastCover_ = 0;
    float coverPeak_ = 0;
    bool clearing_ = false;
    bool sawMenu_ = false;
};

BRAKMOOR_COMPONENT(DefeatBanner, BRAKMOOR_FIELD(content), BRAKMOOR_FIELD(group), BRAKMOOR_FIELD(distanceText),
                   BRAKMOOR_FIELD(bossText));

}  // namespace brakmoor
