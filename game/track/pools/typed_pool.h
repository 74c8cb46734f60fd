#pragma once
// The typed family: no messages; each new instance's item is told its pool once, through
// its "OnPoolCreate" method (which takes the pool), and keeps it to hand itself back.
// ItemPool<Item> adds the accessors that hand out the item component; they are templates
// only so that a pool's header needs no item header.

#include "game/track/pools/pool.h"

namespace brakmoor {

class TypedPool : public Pool {
    BRAKMOOR_REFLECT(TypedPool)
public:
    GameObject* Take(const Vector3& position) { return TakeInstance(position); }
    GameObject* Take(const Vector3& position, const Quaternion& rotation) { return TakeInstance(position, rotation); }
    bool Release(GameObject* instance) { return ReleaseObject(instance); }

protected:
    void OnMade(GameObject& instance) override;
    void HandOut(GameObject& instance) override;
    void HandBack(GameObject& instance) override;
};

BRAKMOOR_COMPONENT(TypedPool, BRAKMOOR_BASE(Pool));

template <class Item, class Base = TypedPool>
class ItemPool : public Base {
public:
    template <class T = Item>
    T* GetInstance(const Vector3& position) {
        GameObject* instance = this->TakeInstance(position);
        return instance ? instance->template GetComponent<T>() : nullptr;
    }
    template <class T = Item>
    void ReleaseInstance(T* item) {
        if (item) this->ReleaseObject(item->gameObject());
    }
};

}  // namespace brakmoor
