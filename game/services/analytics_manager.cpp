#include "game/services/analytics_manager.h"

#include "engine/platform/services/analytics.h"
#include "game/core/settings/manager_instance.h"

namespace brakmoor {

Ref<AnalyticsManager> AnalyticsManager::_instance;

void AnalyticsManager::Start() {
    // No result is read: a service that cannot start drops events by itself.
    Analytics::Global().Initialize();
    _instance = this;
}

AnalyticsManager* AnalyticsManager::Instance() { return FindManager(_instance); }

}  // namespace brakmoor
