#include "game/services/facebook_manager.h"

#include "engine/core/log.h"
#include "engine/platform/services/social.h"
#include "game/core/settings/manager_instance.h"

namespace brakmoor {

Ref<FacebookManager> FacebookManager::_instance;

void FacebookManager::Awake() {
    _instance = this;
    Social& social = Social::Global();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The callbacks may run after this object is gone; they need nothing of it.
    social.Init([](bool) { InitCallback(); }, [](bool shown) { OnHideUnity(shown); });
}

FacebookManager* FacebookManager::instance() { return FindManager(_instance); }

void FacebookManager::InitCallback() {
    Social& social = Social::Global();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        Log::Info("{}", kInitFailed);
    }
}

void FacebookManager::OnHideUnity(bool /*isGameShown*/) {}

}  // namespace brakmoor
