#pragma once
// Bullets of one kind: handed out at a muzzle with its position and rotation.
// The item accessors are templates only so that this header needs no bullet header.

#include "game/track/pools/message_pool.h"

namespace brakmoor {

class Bullet;

class BulletPool : public MessagePool {
    BRAKMOOR_REFLECT(BulletPool)
public:
    int bulletPoolID = 0;

    template <class T = Bullet>
    T* GetInstance(const Transform& spawnPos) {
        GameObject* instance = TakeAt(spawnPos);
        return instance ? instance->GetComponent<T>() : nullptr;
    }
    template <class T = Bullet>
    void ReleaseInstance(T* item) {
        if (item) ReleaseObject(item->gameObject());
    }

    GameObject* TakeAt(const Transform& spawnPos);
    bool Release(GameObject* instance) { return ReleaseObject(instance); }

protected:
    std::string_view emptyLine() const override { return " bullet pool ran out of instances!"; }
};

BRAKMOOR_COMPONENT(BulletPool, BRAKMOOR_BASE(MessagePool), BRAKMOOR_FIELD(bulletPoolID));

}  // namespace brakmoor
