#pragma once
// Seam for an analytics SDK. The SDK takes its keys from its own configuration.

#include <string_view>

namespace brakmoor {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // False when the service could not start; events are then dropped.
    virtual bool Initialize() = 0;
    virtual bool isInitialized() const = 0;
    virtual void LogEvent(std::string_view name, std::string_view detail) = 0;
};

}  // namespace brakmoor
