#pragma once
// The game's analytics: whichever AnalyticsService is plugged in (the local file
// log unless a real SDK replaces it).

#include "engine/platform/services/analytics_service.h"

#include <memory>
#include <string_view>

namespace brakmoor {

class Analytics {
public:
    static Analytics& Global();
    Analytics();
    ~Analytics();

    bool Initialize() { return service().Initialize(); }
    bool isInitialized() { return service().isInitialized(); }
    // Dropped until Initialize has succeeded.
    void LogEvent(std::string_view name, std::string_view detail = {});

    // Null puts the local file log back.
    void SetService(std::unique_ptr<AnalyticsService> service);
    AnalyticsService& service();

private:
    std::unique_ptr<AnalyticsService> service_;
};

}  // namespace brakmoor
