#pragma once
// A pool of any scene object, found by name: particle effects and the like.

#include "game/track/pools/message_pool.h"

#include <string_view>

namespace brakmoor {

class GameObjectPool : public MessagePool {
    BRAKMOOR_REFLECT(GameObjectPool)
public:
    // Registers under `_poolName` (a later pool of the same name replaces the entry), then fills.
    void Awake() override;
    void OnDestroy() override;

    // The pool registered under the name; nullptr (logged) for a name no pool registered.
    static GameObjectPool* GetPool(std::string_view name);

    Transform* GetInstance(const Vector3& position);
    void ReleaseInstance(Transform* instance);
};

BRAKMOOR_COMPONENT(GameObjectPool, BRAKMOOR_BASE(MessagePool));

}  // namespace brakmoor
