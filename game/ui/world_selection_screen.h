#pragma once
// One tile per world: an unlocked world is chosen with a tap (saved as current, its
// scene loaded through the game flow); a locked one can be bought after a dialog that
// offers Yes/No when the balance covers the price and Okay when it does not. Tiles take
// their lock state from the saved flags each time the screen opens, and a purchase is
// saved, so bought worlds stay bought. The tiles sit on a strip paged by a swipe, or to
// the tile the keys focus.

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/car_screen_def.h"
#include "game/ui/screen_base.h"
#include "game/ui/swipe_control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brakmoor {

class WorldSelectionScreen : public ScreenBase {
    BRAKMOOR_REFLECT(WorldSelectionScreen)
public:
    int32_t correspondingCoin = 0;
    Ref<GameObject> panel;
    Ref<GameObject> okayBtnGO;
    Ref<GameObject> YesNoBtnGO;
    Ref<RectTransform> selectRect;
    Ref<Text> carSelected;
    Ref<Text> tCoins;
    Ref<Text> purchaseText;
    // The pager and the strip it moves: one page (tileSpacing canvas units) per world.
    Ref<SwipeControl> pager;
    Ref<RectTransform> tileStrip;
    float tileSpacing = 0.0f;

    void Awake() override;

    static WorldSelectionScreen* Instance();

    using ScreenBase::InitScreen;
    void InitScreen(const std::string& _callSource) override;
    void SetUp();
    // A tile's click: choose it when unlocked, otherwise open the purchase dialog.
    void SetCar(CarScreenDef* _def);
    void ButtonClick(Button* button) override;

    const std::vector<Ref<CarScreenDef>>& tiles() const { return carDefArray; }
    static std::string PurchaseText(const CarScreenDef& def);

protected:
    void UpdateLoop() override;

private:
    // A tile button's click passes the button: its tile is the CarScreenDef on or above it.
    void SetCarFrom(const MessageArg& argument);
    void SetCurrPlayerCar(CarScreenDef* _def);
    void Buy();
    void ShowCoins();
    void FrameTile(const CarScreenDef& def);
    void PageToFocusedTile(SwipeControl& strip);

    static inline Ref<WorldSelectionScreen> _instance;
    std::vector<Ref<CarScreenDef>> carDefArray;
    Ref<CarScreenDef> currCarDef;
};

BRAKMOOR_COMPONENT(WorldSelectionScreen, BRAKMOOR_BASE(ScreenBase), BRAKMOOR_FIELD(correspondingCoin), BRAKMOOR_FIELD(panel),
                   BRAKMOOR_FIELD(okayBtnGO), BRAKMOOR_FIELD(YesNoBtnGO), BRAKMOOR_FIELD(selectRect),
                   BRAKMOOR_FIELD(carSelected), BRAKMOOR_FIELD(tCoins), BRAKMOOR_FIELD(purchaseText),
                   BRAKMOOR_FIELD(pager), BRAKMOOR_FIELD(tileStrip), BRAKMOOR_FIELD(tileSpacing),
                   BRAKMOOR_METHOD(SetUp), BRAKMOOR_METHOD_AS(SetCar, SetCarFrom));

}  // namespace brakmoor
