/*
 * Records where each child coin lies when the group wakes and puts that layout back on OnSpawn,
 * since collected coins have flown off and been hidden. Release goes through the pool when there
 * is one and otherwise just hides the group.
 */
#include "game/track/coins/coin_group.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/track/coins/coin.h"
#include "game/track/pools/coin_group_pool.h"

namespace brakmoor {

void CoinGroup::Awake() {
    std::vector<Coin*> found;
    GetComponentsInChildren(found, true);
    coins_.reserve(found.size());
    for (Coin* coin : found) coins_.push_back({coin, coin->transform()->localPosition()});
}

void CoinGroup::OnPoolCreate(CoinGroupPool* _pool) { thisPool = _pool; }

void CoinGroup::OnSpawn() {
    isActive = true;
    for (const Place& place : coins_) {
        Coin* coin = place.coin.Get();
        if (!coin) continue;
        // A coin released with its group in mid-flight would otherwise carry on towards its old
        // target when shown again.
        coin->isSpawning = false;
        coin->isPulling = false;
        coin->transform()->SetLocalPosition(place.localPosition);
        coin->transform()->SetLocalScale(Vector3(1.0f));
        coin->gameObject()->SetActive(true);
    }
}

int CoinGroup::shownCount() const {
    int shown = 0;
    for (const Place& place : coins_) {
        if (const Coin* coin = place.coin.Get(); coin && coin->gameObject()->activeSelf()) ++shown;
    }
    return shown;
}

void CoinGroup::ReleaseCoinGroup() {
    // A repeated release stops here, so the group is handed back once per OnSpawn.
    if (!isActive) return;
    isActive = false;
    if (CoinGroupPool* pool = thisPool.Get()) {
        pool->ReleaseInstance(this);
    } else {
        gameObject()->SetActive(false);
    }
}

}  // namespace brakmoor
