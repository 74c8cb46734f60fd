#pragma once
// A set of 2 to 7 coins in one template, laid at a segment's coin spot. Collected coins
// hide; a group laid again shows all its coins again at their places in the layout.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "game/track/pools/coin_group_pool.h"

#include <vector>

namespace brakmoor {

class Coin;

class CoinGroup : public Component {
    BRAKMOOR_REFLECT(CoinGroup)
public:
    bool isActive = false;
    Ref<CoinGroupPool> thisPool;

    void Awake() override;

    void OnPoolCreate(CoinGroupPool* _pool);
    void OnSpawn();
    void ReleaseCoinGroup();

    int coinCount() const { return static_cast<int>(coins_.size()); }
    // Coins of the group still shown.
    int shownCount() const;

private:
    struct Place {
        Ref<Coin> coin;
        Vector3 localPosition;
    };
    std::vector<Place> coins_;
};

BRAKMOOR_COMPONENT(CoinGroup, BRAKMOOR_METHOD(OnPoolCreate), BRAKMOOR_METHOD(OnSpawn), BRAKMOOR_METHOD(ReleaseCoinGroup));

}  // namespace brakmoor
