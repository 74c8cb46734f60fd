#pragma once
// The lookup behind every manager's Instance(): the registered one while it lives,
// otherwise the first active one in the loaded scenes, which becomes the registered one.

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace brakmoor {

template <class T>
T* FindManager(Ref<T>& registered) {
    if (T* live = registered.Get()) return live;
    if (!Engine::TryInstance()) return nullptr;
    registered = FindObjectOfType<T>();
    return registered.Get();
}

}  // namespace brakmoor
