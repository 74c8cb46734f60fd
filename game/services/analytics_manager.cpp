#include "game/services/analytics_manager.h"

#include "engine/platform/analytics.h"
#include "game/core/manager_instance.h"

namespace brakmoor {

Ref<AnalyticsManager> AnalyticsManager::_instance;

void AnalyticsManager::Start() {
    // No result is read: a service that cannot start drops events by itself.
    Analytics::Global().Initialize();
    _instance = this;
}

AnalyticsManager* AnalyticsManager::Instance() { return FindManager(_instance); }

}  // namespace brakmoor
