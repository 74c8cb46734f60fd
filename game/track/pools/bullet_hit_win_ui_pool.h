#pragma once
// Floating hit numbers: the pool takes the ones already placed under it before its first
// frame instead of making its own, and tells them "OnUIPoolCreate" / "OnUIPoolRelease".
// The item accessors are templates only so that this header needs no hit-number header.

#include "game/track/pools/typed_pool.h"

namespace brakmoor {

class BulletHitWinUI;

class BulletHitWinUIPool : public ItemPool<BulletHitWinUI, Pool> {
    BRAKMOOR_REFLECT(BulletHitWinUIPool)
public:
    static constexpr std::string_view kItemType = "BulletHitWinUI";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static BulletHitWinUIPool* instance();

    GameObject* Take(const Vector3& position) { return TakeInstance(position); }
    bool Release(GameObject* instance) { return ReleaseObject(instance); }

protected:
    void HandOut(GameObject& instance) override;
    void HandBack(GameObject& instance) override;
    Transform* newInstanceParent() const override;

private:
    static Ref<BulletHitWinUIPool> _instance;
    Ref<Transform> _parentTrans;
    bool adopted_ = false;
};

BRAKMOOR_COMPONENT(BulletHitWinUIPool, BRAKMOOR_BASE(Pool));

}  // namespace brakmoor
