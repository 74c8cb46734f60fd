/*
 * Runs a pool whose stock comes from the scene rather than from a template. Start collects the
 * active items below the pool and adopts them, after which hand-outs and hand-backs switch them on
 * and off around the UI messages. One static slot holds the first pool to wake, and instance()
 * looks it up.
 */
#include "game/track/pools/bullet_hit_win_ui_pool.h"

#include "engine/core/type_registry.h"
#include "game/core/settings/manager_instance.h"

namespace brakmoor {

Ref<BulletHitWinUIPool> BulletHitWinUIPool::_instance;

void BulletHitWinUIPool::Awake() {
    // No initial count: the pool is filled from what the scene placed under it.
    if (!_instance) _instance = this;
}

void BulletHitWinUIPool::OnDestroy() {
    if (_instance.Get() == this) _instance = nullptr;
}

BulletHitWinUIPool* BulletHitWinUIPool::instance() { return FindManager(_instance); }

void BulletHitWinUIPool::Start() {
    // Adopt does not check for duplicates, so a second pass would list each item twice.
    if (adopted_) return;
    adopted_ = true;
    _parentTrans = transform();
    const TypeInfo* itemType = TypeRegistry::Global().Find(kItemType);
    if (!itemType) return;
    std::vector<GameObject*> found;
    // Depth first in the order the scene lists them, like a component search.
    auto walk = [&](auto& self, Transform& at) -> void {
        // An inactive object ends the walk for its whole subtree.
        if (!at.gameObject()->activeInHierarchy()) return;
        if (&at != transform() && at.gameObject()->GetComponent(*itemType)) found.push_back(at.gameObject());
        for (int i = 0; i < at.childCount(); ++i) self(self, *at.GetChild(i));
    };
    walk(walk, *transform());
    // Adoption waits until the walk is over because it deactivates each item, which would hide
    // items nested below it from the search.
    for (GameObject* item : found) Adopt(*item);
}

Transform* BulletHitWinUIPool::newInstanceParent() const {
    return _parentTrans ? _parentTrans.Get() : transform();
}

void BulletHitWinUIPool::HandOut(GameObject& instance) {
    instance.SetActive(true);
    instance.BroadcastMessage("OnUIPoolCreate", this);
}

void BulletHitWinUIPool::HandBack(GameObject& instance) {
    instance.BroadcastMessage("OnUIPoolRelease", this);
    instance.SetActive(false);
}

}  // namespace brakmoor
