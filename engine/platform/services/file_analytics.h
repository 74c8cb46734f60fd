#pragma once
// Analytics kept on the device: events appended to analytics.log in the data directory.

#include "engine/platform/services/analytics_service.h"
#include "engine/platform/services/event_log_file.h"

#include <string>

namespace brakmoor {

class FileAnalytics : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.log";

    // An empty directory means the app's data directory, read at Initialize.
    explicit FileAnalytics(std::string directory = {});

    bool Initialize() override;
    bool isInitialized() const override { return file_.isOpen(); }
    void LogEvent(std::string_view name, std::string_view detail) override;

private:
    std::string directory_;
    EventLogFile file_;
};

}  // namespace brakmoor
