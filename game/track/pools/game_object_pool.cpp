/*
 * Keeps one name-to-pool map per engine, filled in Awake and trimmed in OnDestroy, so callers can
 * find a pool by name and then exchange instances with it as Transforms.
 */
#include "game/track/pools/game_object_pool.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <map>
#include <string>

namespace brakmoor {
namespace {
// Per engine, so a registry never outlives the pools in it.
struct PoolsByName {
    std::map<std::string, Ref<GameObjectPool>, std::less<>> _poolsByName;
};
}  // namespace

void GameObjectPool::Awake() {
    // Registered before the base class fills the pool, so the name already resolves while the
    // first instances receive their messages.
    Engine::Instance().Module<PoolsByName>()._poolsByName[_poolName] = this;
    MessagePool::Awake();
}

void GameObjectPool::OnDestroy() {
    auto& pools = Engine::Instance().Module<PoolsByName>()._poolsByName;
    // If a later pool took over the name, the entry is no longer this one's and stays.
    if (auto it = pools.find(_poolName); it != pools.end() && it->second.Get() == this) pools.erase(it);
}

GameObjectPool* GameObjectPool::GetPool(std::string_view name) {
    auto& pools = Engine::Instance().Module<PoolsByName>()._poolsByName;
    auto it = pools.find(name);
    // An entry whose pool is gone counts as unregistered.
    if (it == pools.end() || !it->second) {
        Log::Error("no pool is registered under \"{}\"", name);
        return nullptr;
    }
    return it->second.Get();
}

Transform* GameObjectPool::GetInstance(const Vector3& position) {
    GameObject* instance = TakeInstance(position);
    return instance ? instance->transform() : nullptr;
}

void GameObjectPool::ReleaseInstance(Transform* instance) {
    if (instance) ReleaseObject(instance->gameObject());
}

}  // namespace brakmoor
