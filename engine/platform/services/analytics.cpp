/*
 * Passes events to one replaceable analytics service, creating the file-backed one when a service
 * is first needed and none is set.
 */
#include "engine/platform/services/analytics.h"

#include "engine/platform/services/file_analytics.h"

#include <utility>

namespace brakmoor {

Analytics& Analytics::Global() {
    static Analytics analytics;
    return analytics;
}

Analytics::Analytics() = default;
Analytics::~Analytics() = default;

void Analytics::LogEvent(std::string_view name, std::string_view detail) {
    AnalyticsService& analytics = service();
    if (analytics.isInitialized()) analytics.LogEvent(name, detail);
}

// The previous service is destroyed here, and the new one drops events until it has been
// initialized itself.
void Analytics::SetService(std::unique_ptr<AnalyticsService> service) { service_ = std::move(service); }

AnalyticsService& Analytics::service() {
    if (!service_) service_ = std::make_unique<FileAnalytics>();
    return *service_;
}

}  // namespace brakmoor
